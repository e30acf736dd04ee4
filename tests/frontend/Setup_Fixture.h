#pragma once

#include "tests/PelmWindows/Fake_Renderer.h"
#include "tests/v/Engine_Fixture.h"

#include "frontend/CQvRegistryObj.h"
#include "frontend/Retail_button.h"
#include "frontend/Retail_dialog.h"
#include "frontend/Retail_front_end.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwWidget.h"
#include "platform/Registry.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Graphics_settings.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

// The setup screens on the front end over a full-screen engine on the
// recording device (640 x 480 at 16 bits, the default options), with the
// toolkit's fake 800 x 600 screen taking the clicks.
class Setup_Fixture : public Engine_Fixture {
 protected:
  void SetUp() override {
    application = &Test_Application();
    renderer = &Test_Renderer();
    renderer->onFrame = nullptr;
    engine = std::make_unique<Game_interface>(options, services, Take_System());
    ASSERT_TRUE(engine->Set_Display_Mode_From_Options());
    frontEnd = new Retail_front_end(engine.get(), &settings);
    application->AddChild(frontEnd);
    frontEnd->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
    frontEnd->Show(true);
  }
  void TearDown() override {
    renderer->onFrame = nullptr;
    for (CPwWidget *const window : added) {
      window->Destroy();
    }
    frontEnd->Destroy();
    engine->Shutdown();
    engine.reset();
  }

  // A window of the front end's, added hidden as its owner would.
  // Destroyed after the test.
  template <class Window>
  Window *Add(Window *window) {
    frontEnd->AddChild(window);
    added.push_back(window);
    return window;
  }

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

  // Every dialog of these that shows is answered with its first button
  // (Yes, OK) and noted, in order.
  void Answer_Dialogs(std::vector<Retail_dialog *> dialogs) {
    renderer->onFrame = [this, dialogs](uint32_t) {
      for (Retail_dialog *const dialog : dialogs) {
        if (dialog->IsVisible()) {
          shownDialogs.push_back(dialog);
          Click(*dialog->Get_First_Button());
          return;
        }
      }
    };
  }

  // The widget's rectangle in pixels from the fake screen's centre.
  static std::vector<long> From_Centre(const CPwWidget &widget) {
    float l = 0.0f;
    float t = 0.0f;
    float r = 0.0f;
    float b = 0.0f;
    widget.GetScreenRect(l, t, r, b);
    return {std::lround(l) - 400, std::lround(t) - 300, std::lround(r) - 400, std::lround(b) - 300};
  }

  Graphics_settings &Driver_Settings() { return engine->Driver()->Current_Graphics_Settings(); }

  CPwApplication *application = nullptr;
  Fake_Renderer *renderer = nullptr;
  platform::Registry store;
  CQvRegistryObj settings{store};
  std::unique_ptr<Game_interface> engine;
  Retail_front_end *frontEnd = nullptr;
  std::vector<Retail_dialog *> shownDialogs;
  std::vector<CPwWidget *> added;
};
