#pragma once

// The one whose eyes a scene is drawn through: the player at this machine.
// The players live far above the engine; a renderable that looks or learns
// differently for its viewer asks the viewer through the kind it knows.
class Scene_Viewer {
 public:
  virtual ~Scene_Viewer() = default;
};
