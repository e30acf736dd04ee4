#pragma once

#include "Fake_Renderer.h"
#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwClientWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

// A fresh application of its own for each test, beside the process's
// singleton (which keeps the screen size at 800 x 600), so that loops,
// quit and focus start clean every time.
class Application_Test : public testing::Test {
 protected:
  void SetUp() override {
    Test_Application();
    application = new CPwApplication;
    application->Init(&renderer);
  }
  void TearDown() override {
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
      (*it)->Destroy();
    }
    application->Destroy();
  }
  // A visible widget of the class at pixels (l, t)-(r, b) of an 800 x 600
  // parent, added to the parent (the application when null).
  template <class W = CPwWidget>
  W *Make(float l, float t, float r, float b, CPwWidget *parent = nullptr) {
    W *const w = new W;
    made.push_back(w);
    (parent != nullptr ? parent : application)->AddChild(w);
    w->SetRectValues(l / 800.0f, t / 600.0f, r / 800.0f, b / 600.0f);
    w->Show(true);
    return w;
  }
  void Cursor(float x, float y) {
    renderer.cursorX = x;
    renderer.cursorY = y;
  }
  // Forgets a widget the test destroyed itself.
  void Gone(CPwWidget *w) { std::erase(made, w); }

  Fake_Renderer renderer;
  CPwApplication *application = nullptr;
  std::vector<CPwWidget *> made;
};

using Calls = std::vector<std::string>;

// Records the handlers that reach it, and refuses the kinds it is told to.
class Recording_Widget : public CPwWidget {
 public:
  bool Accepts(int32_t kind) const override {
    return std::find(refused.begin(), refused.end(), kind) == refused.end() && CPwWidget::Accepts(kind);
  }
  bool WantsCapture() const override { return capture; }
  bool Takes_Release_Anywhere() const override { return releaseAnywhere; }
  void OnLButtonDown(int32_t x, int32_t y, uint32_t) override { Log("ldown", x, y); }
  void OnLButtonUp(int32_t x, int32_t y, uint32_t) override { Log("lup", x, y); }
  void OnRButtonDown(int32_t x, int32_t y, uint32_t) override { Log("rdown", x, y); }
  void OnRButtonUp(int32_t x, int32_t y, uint32_t) override { Log("rup", x, y); }
  void OnMouseMove(int32_t x, int32_t y, uint32_t) override { Log("move", x, y); }
  void OnMouseEnter(int32_t x, int32_t y) override { Log("enter", x, y); }
  void OnMouseLeave(int32_t x, int32_t y) override { Log("leave", x, y); }
  void OnKeyDown(uint32_t key, uint32_t) override { Log("key", static_cast<int32_t>(key), 0); }
  void OnChar(wchar_t c, uint32_t) override { Log("char", static_cast<int32_t>(c), 0); }
  void OnMouseWheel(int32_t delta) override { Log("wheel", delta, 0); }
  void OnSetFocus(CPwWidget *) override { calls.push_back("focus"); }
  void OnKillFocus(CPwWidget *) override { calls.push_back("unfocus"); }

  std::vector<std::string> calls;
  std::vector<int32_t> refused;
  bool capture = false;
  bool releaseAnywhere = false;

 private:
  void Log(const char *what, int32_t x, int32_t y) {
    calls.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
  }
};
