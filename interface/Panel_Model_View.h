#pragma once

#include <memory>

class Camera;
class Game_interface;
class Game_view;
class Renderable;
class Scene_manager;

// The small view in the command panel's lower left in which the model of
// the object looked at turns: a scene of its own, seen by a camera that
// stands still, through a viewport in front of the game view. Without the
// engine (tools, tests) the scene and camera exist and nothing is drawn.
class Panel_Model_View {
 public:
  // The view's place, fractions of the screen from its top left: below the
  // info panel's hit points, which the model would otherwise cover.
  static constexpr float LEFT = 0.05f;
  static constexpr float TOP = 0.845f;
  static constexpr float WIDTH = 0.095f;
  static constexpr float HEIGHT = 0.085f;

  // facade may be null; it must outlive the view.
  explicit Panel_Model_View(Game_interface *facade);
  ~Panel_Model_View();
  Panel_Model_View(const Panel_Model_View &) = delete;
  Panel_Model_View &operator=(const Panel_Model_View &) = delete;

  Scene_manager &Scene() const { return *scene; }
  const Camera &Get_Camera() const { return *camera; }
  // Stands the model on the camera's model point: turning about its own
  // vertical axis it stays in the middle of the view and whole.
  void Centre(Renderable &model) const;
  // Drawn or not from the next frame; never drawn without the engine.
  void Set_Enabled(bool on);
  bool Enabled() const;

 private:
  std::unique_ptr<Scene_manager> scene;
  std::unique_ptr<Camera> camera;
  std::unique_ptr<Game_view> view;
};
