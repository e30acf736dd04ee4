#pragma once

#include <cstdint>
#include <span>

class Rasteriser_driver;
class Texture_cache;
struct Mesh_draw_request;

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
  // Gives back every texture the material holds to the cache they came from.
  virtual void Release_Textures(Texture_cache &cache) = 0;
};
