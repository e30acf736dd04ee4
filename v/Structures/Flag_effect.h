#pragma once

#include "core/Matrix4x4_template.h"
#include "core/Vec3.h"
#include "core/Vec4.h"
#include "core/Vector_Kernels.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Cached_material;
class Camera;
class Display_system;
class Flag_effect_spherical_map;
class Material_cache;
class Rasteriser_driver;

// The waving cloth of the front-end menu: a grid of vertices moved by two
// travelling sine waves, the pole side (column 0) still and the free edge
// swinging most, lit by a fixed light and given a highlight sphere map.
// The spherical-map renderers pull its streams, each written into the
// caller's buffer at the caller's stride in bytes.
class Flag_effect {
 public:
  // width and height are vertex counts, each at least 2. The driver must
  // outlive the effect.
  Flag_effect(Rasteriser_driver &driver, uint32_t width, uint32_t height);
  // Drawable as well: the material of the texture with the highlight as its
  // sphere map, from the display's cache (which must outlive the effect),
  // and a camera of its own looking at the cloth.
  Flag_effect(Rasteriser_driver &driver, uint32_t width, uint32_t height, Display_system &display,
              const std::string &textureName);
  ~Flag_effect();
  Flag_effect(const Flag_effect &) = delete;
  Flag_effect &operator=(const Flag_effect &) = delete;

  uint32_t Vertex_Count() const { return width * height; }
  uint32_t Triangle_Count() const { return (width - 1) * (height - 1) * 2; }
  // Two floats (u, v) per vertex.
  void Fill_Texture_Coords(void *out, uint32_t stride) const;
  // Two floats per vertex from its normal.
  void Fill_Sphere_Map_Coords(void *out, uint32_t stride) const;
  // One 0xAARRGGBB word per vertex: grey by the light, alpha 128.
  void Light_Vertices(void *out, uint32_t stride) const;
  // Triangle_Count() x 3 indices, numbered from base.
  void Fill_Indices(uint16_t *out, uint16_t base) const;
  // Moves the cloth to the time (milliseconds), then writes (x, y, z, rhw)
  // per vertex through the view projection onto the viewport record.
  void Transform_Vertices(uint32_t time, const Matrix4x4_template<float> &viewProjection,
                          const Viewport_record &viewport, void *out, uint32_t stride);

  // Positions and normals at that time; the wave repeats every 314159 ms.
  void Move_Cloth(uint32_t time);
  const std::vector<Vec3<float>> &Positions() const { return positions; }
  const std::vector<Vec3<float>> &Normals() const { return normals; }
  const Vec3<float> &Light_Direction() const { return lightDirection; }
  Flag_effect_spherical_map &Highlight() { return *highlight; }
  // The cloth at the time (milliseconds) into the driver's current viewport
  // through the effect's camera; nothing without a material.
  void Render(uint32_t time);

 private:
  Vec3<float> Interior_Normal(uint32_t row, uint32_t column) const;

  uint32_t width;
  uint32_t height;
  float spacing;
  Vec3<float> lightDirection;
  std::vector<Vec3<float>> positions;
  std::vector<Vec3<float>> normals;
  std::vector<Vec4<float>> transformed;
  std::unique_ptr<Flag_effect_spherical_map> highlight;
  Rasteriser_driver &driver;
  Material_cache *materials = nullptr;
  Cached_material *material = nullptr;
  std::unique_ptr<Camera> camera;
};
