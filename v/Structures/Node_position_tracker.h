#pragma once

#include "core/Vec3.h"
#include "v/Structures/Scene_node.h"

// A node that learns where in the world it is each time it is drawn.
class Node_position_tracker : public Scene_node {
 public:
  void render(Render_context &context) override;

 protected:
  virtual void position_changed(const Vec3<float> &world, Render_context &context) = 0;
};
