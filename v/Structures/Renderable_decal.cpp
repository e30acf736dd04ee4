/*
 * Keeps a decal registered with its landscape node from construction to destruction and computes
 * the transform that lays its unit square on the ground.
 */
#include "v/Structures/Renderable_decal.h"

#include "v/Structures/Ground_scene_node.h"
#include "v/Structures/Scene_manager.h"

#include <cmath>

Renderable_decal::Renderable_decal(Scene_manager &scene) : landscape(scene.Landscape_Node()) {
  if (landscape != nullptr) {
    landscape->Add_Decal(*this);
  }
}

Renderable_decal::~Renderable_decal() {
  if (landscape != nullptr) {
    landscape->Remove_Decal(*this);
  }
}

void Renderable_decal::Set_Layer(const uint32_t bit) {
  const uint32_t newFlags = (flags & ~WATER_PASS) | (bit & WATER_PASS);
  if (newFlags == flags) {
    return;
  }
  // The landscape files decals by list and sprite, so the decal leaves while its old flags still
  // hold and rejoins under the new ones; Set_Sprite follows the same order.
  if (landscape != nullptr) {
    landscape->Remove_Decal(*this);
  }
  flags = newFlags;
  if (landscape != nullptr) {
    landscape->Add_Decal(*this);
  }
}

void Renderable_decal::Set_Sprite(Sprite *const newSprite) {
  if (newSprite == sprite) {
    return;
  }
  if (landscape != nullptr) {
    landscape->Remove_Decal(*this);
  }
  sprite = newSprite;
  if (landscape != nullptr) {
    landscape->Add_Decal(*this);
  }
}

void Renderable_decal::Get_Transform(const float offsetX, const float offsetZ, Matrix2x3_template<float> &out) const {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  // T x R x S, S centring the unit square on the origin at the decal's size.
  out.m[0][0] = c * width;
  out.m[0][1] = -s * depth;
  // With angle 0, width 4, x 10 and no offset this is 8, so u from 0 to 1 spans 8 to 12.
  out.m[0][2] = x + offsetX - (c * width - s * depth) * 0.5f;
  out.m[1][0] = s * width;
  out.m[1][1] = c * depth;
  out.m[1][2] = z + offsetZ - (s * width + c * depth) * 0.5f;
}
