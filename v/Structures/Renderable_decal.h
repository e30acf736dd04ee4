#pragma once

#include "core/Matrix2x3_template.h"

#include <cstdint>

class Ground_scene_node;
class Scene_manager;
struct Sprite;

// A picture laid flat on the ground: a building's tile markers, the ring
// round a selected unit. The owner writes the centre, turn and size
// directly; the landscape node of the scene keeps the decal in one of its
// two lists (ground or water pass) under its sprite and reads those fields
// each time it draws.
class Renderable_decal {
 public:
  // The decal lists: flag bit 0 set draws it with the water.
  static constexpr uint32_t WATER_PASS = 0x1;

  // Joins the lists of the scene's landscape node, ground pass and no
  // sprite; a scene without a landscape keeps no decal, so this one is
  // never drawn. The scene's landscape node must outlive the decal.
  explicit Renderable_decal(Scene_manager &scene);
  virtual ~Renderable_decal();
  Renderable_decal(const Renderable_decal &) = delete;
  Renderable_decal &operator=(const Renderable_decal &) = delete;

  // The list bit (0 ground, 1 water); the decal moves lists only when it changes.
  void Set_Layer(uint32_t bit);
  // Borrowed: the owner keeps its reference for as long as the decal shows it.
  void Set_Sprite(Sprite *newSprite);
  Sprite *Get_Sprite() const { return sprite; }
  uint32_t Flags() const { return flags; }
  Ground_scene_node *Landscape() const { return landscape; }

  // The map from the decal's unit texture square to the ground plane:
  // (u, v) goes to the centre plus the offset plus the turned
  // (width (u - 0.5), depth (v - 0.5)). Rows give x and z.
  void Get_Transform(float offsetX, float offsetZ, Matrix2x3_template<float> &out) const;

  float x = 0.0f;
  float z = 0.0f;
  // Radians about the vertical axis.
  float angle = 0.0f;
  float width = 1.0f;
  float depth = 1.0f;

 private:
  Sprite *sprite = nullptr;
  Ground_scene_node *landscape;
  uint32_t flags = 0;
};
