#pragma once

#include "v/Structures/Ordered_scene_node.h"

#include <cstdint>
#include <vector>

class Ground_heights;
class Renderable;
class Renderable_decal;
struct Sprite;

// The scene node of a landscape: the renderables standing on it hang below
// it and read the ground through it. While it draws its children the
// context names it as the landscape node. It keeps the decals laid on the
// ground, grouped by sprite in the order the sprites first came, one list
// for the ground pass and one for the water pass.
class Ground_scene_node : public Ordered_scene_node {
 public:
  // The decals of one sprite, in the order they joined.
  struct Decal_group {
    Sprite *sprite = nullptr;
    std::vector<Renderable_decal *> decals;
  };
  enum Pass : uint32_t { GROUND_PASS = 0, WATER_PASS = 1 };

  // Borrowed; it outlives the node.
  explicit Ground_scene_node(Ground_heights &ground) : ground(ground) {}

  void render(Render_context &context) override;
  Ground_heights &Ground() const { return ground; }

  // Into the list of its flag bit 0, under its sprite; borrowed, the decal
  // takes itself out before it goes.
  void Add_Decal(Renderable_decal &decal);
  // From the list it was added to; nothing when it is in none.
  void Remove_Decal(Renderable_decal &decal);
  const std::vector<Decal_group> &Decals(Pass pass) const { return decalGroups[pass]; }

  // A renderable drawn this frame that throws a shadow blob on the ground
  // under it. A ground that draws no shadows keeps none.
  virtual void Add_Shadow_Receiver(Renderable &renderable) { (void)renderable; }

 private:
  Ground_heights &ground;
  std::vector<Decal_group> decalGroups[2];
};
