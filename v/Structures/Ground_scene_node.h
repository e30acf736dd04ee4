#pragma once

#include "v/Structures/Ordered_scene_node.h"

class Ground_heights;

// The scene node of a landscape: the renderables standing on it hang below
// it and read the ground through it. While it draws its children the
// context names it as the landscape node.
class Ground_scene_node : public Ordered_scene_node {
 public:
  // Borrowed; it outlives the node.
  explicit Ground_scene_node(Ground_heights &ground) : ground(ground) {}

  void render(Render_context &context) override;
  Ground_heights &Ground() const { return ground; }

 private:
  Ground_heights &ground;
};
