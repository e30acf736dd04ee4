#pragma once

#include "core/Vec3.h"

#include <memory>

class Camera;
class Ground_scene_node;

// What a scene asks of the landscape it stands on: the height of a place
// and the ground under a screen point. The terrain's landscape answers it.
class Scene_manager_landscape {
 public:
  virtual ~Scene_manager_landscape() = default;
  // The ground at world (x, z); with water, the higher of it and a lake's
  // surface there. 0 off the landscape.
  virtual float Height_At(bool water, float x, float z) const = 0;
  // The ground under a screen point (-1 to 1 each way, y up) seen through
  // the camera, whose viewport is aspect (height over width); false when
  // the ray meets no ground.
  virtual bool Ray_Pick_Through_Camera(float screenX, float screenY, const Camera &camera, float aspect,
                                       Vec3<float> &hit) const = 0;
  // The node that draws this landscape in a scene, and under which the
  // renderables standing on it hang; it borrows the landscape.
  virtual std::unique_ptr<Ground_scene_node> Make_Scene_Node() = 0;
  // The box a camera may fly over: min x, min z, max x, max z; false when
  // the landscape sets none.
  virtual bool Play_Bounds(float (&)[4]) const { return false; }
};
