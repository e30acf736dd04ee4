#pragma once

#include "core/Vec2.h"
#include "core/Vec3.h"
#include "v/Rasteriser/DirectX_8/Colour.h"

#include <cstdint>

class Cached_material;

// What a mesh hands the renderer of one face group's material: where its
// vertices' positions, colours and texture coordinates are, and the light
// and view that gloss needs. Everything is borrowed for the draw.
struct Mesh_draw_request {
  Cached_material *material = nullptr;
  // The fog factor in the top byte, the rest 0.
  uint32_t fog = 0xFF000000u;
  // One per normal of the level.
  const Colour *vertexColours = nullptr;
  // The face group's vertex list: three indices per vertex.
  const uint16_t *pointIndices = nullptr;
  const uint16_t *normalIndices = nullptr;
  const uint16_t *textureCoordinateIndices = nullptr;
  // The level's normals, colourCount of them.
  const Vec3<float> *normals = nullptr;
  uint32_t colourCount = 0;
  // The texture-coordinate set chosen for this draw, and how many it has.
  const Vec2<float> *textureCoordinates = nullptr;
  uint32_t textureCoordinateCount = 0;
  // The directional light's colour scaled by its intensity, and its
  // direction in model space (unit length).
  Colour lightColour;
  Vec3<float> lightDirection = {0.0f, 1.0f, 0.0f};
  // The camera's forward axis in model space.
  Vec3<float> viewDirection = {0.0f, 0.0f, 1.0f};
};
