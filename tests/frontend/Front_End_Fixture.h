#pragma once

#include "tests/PelmWindows/Fake_Renderer.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwWidget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>

// The process's application on the fake 800 x 600 engine, and the mouse as
// the player uses it.
class Front_End_Fixture : public ::testing::Test {
 public:
  // The widget's rectangle in pixels from the screen's centre.
  struct Edges {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    bool operator==(const Edges &) const = default;
  };

 protected:
  void SetUp() override {
    application = &Test_Application();
    renderer = &Test_Renderer();
    renderer->onFrame = nullptr;
  }
  void TearDown() override { renderer->onFrame = nullptr; }

  static Edges From_Centre(const CPwWidget &widget) {
    float l = 0.0f;
    float t = 0.0f;
    float r = 0.0f;
    float b = 0.0f;
    widget.GetScreenRect(l, t, r, b);
    // Layout goes through fractions of the parent: the pixels come back
    // within a rounding step.
    return {static_cast<int32_t>(std::lround(l)) - 400, static_cast<int32_t>(std::lround(t)) - 300,
            static_cast<int32_t>(std::lround(r)) - 400, static_cast<int32_t>(std::lround(b)) - 300};
  }

  // A left click in the middle of the widget, through the application.
  void Click(const CPwWidget &widget) {
    float l = 0.0f;
    float t = 0.0f;
    float r = 0.0f;
    float b = 0.0f;
    widget.GetScreenRect(l, t, r, b);
    renderer->cursorX = (l + r) / 2;
    renderer->cursorY = (t + b) / 2;
    application->OnMessage(CPwApplication::WM_MOUSEMOVE, 0, 0);
    application->OnMessage(CPwApplication::WM_LBUTTONDOWN, 1, 0);
    application->OnMessage(CPwApplication::WM_LBUTTONUP, 0, 0);
  }

  CPwApplication *application = nullptr;
  Fake_Renderer *renderer = nullptr;
};

inline void PrintTo(const Front_End_Fixture::Edges &e, std::ostream *os) {
  *os << "{" << e.left << ", " << e.top << ", " << e.right << ", " << e.bottom << "}";
}
