/*
 * Checks how the renderer joins a widget tree to the engine's views. Initialising an application
 * with it adds one ordinary viewport and the overlay to the facade, each rendered frame draws the
 * widgets once, and destroying the application takes both views away again. The renderer and its
 * facade have to outlive the application that uses them.
 */
#include "../v/Engine_Fixture.h"
#include "Fake_Renderer.h"
#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwGameRenderer.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Game_view.h"
#include "v/Structures/Scene_manager.h"
#include "v/Structures/Viewport.h"

#include <gtest/gtest.h>

namespace cpwgamerenderer_test {

namespace {

class Counting_Widget : public CPwWidget {
 public:
  void Draw(Draw_context &context) override {
    ++draws;
    // This keeps the answer of the latest draw only.
    drawnWithDriver = context.Driver() != nullptr;
  }
  int draws = 0;
  bool drawnWithDriver = false;
};

class Game_Renderer : public Engine_Fixture {
 protected:
  Game_Renderer() {
    Test_Application();
    options.fullscreen.Set(0);
    facade = std::make_unique<Game_interface>(options, services, Take_System());
    EXPECT_TRUE(facade->Set_Display_Mode(640, 480));
    renderer = std::make_unique<CPwGameRenderer>(*facade, nullptr);
  }
  ~Game_Renderer() override {
    // The renderer is built on the facade, so it has to go first.
    renderer.reset();
    facade.reset();
  }

  std::unique_ptr<Game_interface> facade;
  std::unique_ptr<CPwGameRenderer> renderer;
};

TEST_F(Game_Renderer, TheTreeIsDrawnOncePerFrameInAnOrdinaryViewAndTheTooltipInTheOverlay) {
  EXPECT_EQ(renderer->Screen_Width(), 640);
  EXPECT_EQ(renderer->Screen_Height(), 480);
  CPwApplication *const application = new CPwApplication;
  application->Init(renderer.get());
  EXPECT_EQ(facade->Viewports().size(), 1u);
  EXPECT_NE(facade->Overlay_Viewport(), nullptr);

  Counting_Widget *const widget = new Counting_Widget;
  application->AddChild(widget);
  widget->Show(true);
  renderer->Render_Frame(1);
  renderer->Render_Frame(2);
  EXPECT_EQ(widget->draws, 2);
  EXPECT_TRUE(widget->drawnWithDriver);

  // A game view made later still draws under the widgets.
  Scene_manager scene(options, 0);
  // The view refers to the scene and the camera, so it is declared after them and destroyed before
  // them.
  Camera camera(options);
  Game_view gameView(*facade, scene, Screen_rect::Full_Screen(), camera, false);
  application->RedrawNow();
  EXPECT_EQ(widget->draws, 3);
  EXPECT_EQ(facade->Viewports().front().get(), &gameView.Get_Viewport());

  widget->Destroy();
  // One viewport remains as at the start, but it is now the game view's and no longer the
  // widgets'.
  application->Destroy();
  // The views leave the facade with the application.
  EXPECT_EQ(facade->Viewports().size(), 1u);
  EXPECT_EQ(facade->Overlay_Viewport(), nullptr);
}

}  // namespace

}  // namespace cpwgamerenderer_test
