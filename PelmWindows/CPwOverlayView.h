#pragma once

#include "PelmWindows/CPwRenderer.h"

#include <memory>

class Camera;
class Game_interface;
class Game_view;
class Scene_manager;
struct Screen_rect;

// A whole-screen view of the engine frame with an empty scene, in which
// the toolkit draws through a render callback.
class CPwOverlayView : public CPwRenderer::View {
 public:
  // overlay: the facade's one overlay viewport; else an ordinary one.
  CPwOverlayView(Game_interface &facade, Draw_context::Callback callback, void *argument, bool overlay);
  ~CPwOverlayView() override;
  void Raise() override;

 private:
  std::unique_ptr<Scene_manager> scene;
  std::unique_ptr<Screen_rect> rect;
  std::unique_ptr<Camera> camera;
  std::unique_ptr<Game_view> view;
};
