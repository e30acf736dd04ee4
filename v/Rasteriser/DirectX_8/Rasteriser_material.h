#pragma once

#include "core/Matrix4x4_template.h"

#include <cstdint>
#include <span>

class Cached_material;
class Flag_effect;
class Rasteriser_driver;
class Texture_cache;
struct Mesh_draw_request;
struct Renderable_terrain_tile;
struct Terrain_draw_context;

// A material or renderer made by the rasteriser: the device states it sets
// and the way it turns geometry into batched vertices. Drivers derive their
// own; the material cache shares and destroys them.
class Rasteriser_material {
 public:
  Rasteriser_material() = default;
  virtual ~Rasteriser_material() = default;
  Rasteriser_material(const Rasteriser_material &) = delete;
  Rasteriser_material &operator=(const Rasteriser_material &) = delete;

  // False when the device cannot draw with this material.
  virtual bool Usable() const { return true; }
  // True when setting the other material would change no device state.
  virtual bool Same_State(const Rasteriser_material &other) const {
    (void)other;
    return true;
  }
  // Writes vertexCount vertices of the request and its triangles (three
  // indices each, counted from its first vertex) into the batch of its
  // material. The base draws nothing.
  virtual void Draw_Mesh_Part(Rasteriser_driver &driver, const Mesh_draw_request &request, uint32_t vertexCount,
                              std::span<const uint16_t> triangles, uint32_t triangleCount) {
    (void)driver;
    (void)request;
    (void)vertexCount;
    (void)triangles;
    (void)triangleCount;
  }
  // Writes the surface at the time (milliseconds) through the world-to-clip
  // matrix into the clipped batch of key. The base draws nothing.
  virtual void Draw_Surface(Rasteriser_driver &driver, Cached_material &key, Flag_effect &surface, uint32_t time,
                            const Matrix4x4_template<float> &worldToClip) {
    (void)driver;
    (void)key;
    (void)surface;
    (void)time;
    (void)worldToClip;
  }
  // Writes a bucket of landscape tiles (vertexCount vertices and
  // triangleCount triangles in all) into the batch of key, clip space when
  // clipped. The base draws nothing.
  virtual void Draw_Landscape_Tiles(Cached_material &key, const Terrain_draw_context &context,
                                    std::span<const Renderable_terrain_tile> tiles, uint32_t vertexCount,
                                    uint32_t triangleCount, bool clipped) {
    (void)key;
    (void)context;
    (void)tiles;
    (void)vertexCount;
    (void)triangleCount;
    (void)clipped;
  }
  // Gives back every texture the material holds to the cache they came from.
  virtual void Release_Textures(Texture_cache &cache) = 0;
};
