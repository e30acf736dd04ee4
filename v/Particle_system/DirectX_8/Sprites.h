#pragma once

#include "core/Matrix4x4_template.h"
#include "core/Vec4.h"
#include "v/Particle_system/DirectX_8/Buffers.h"
#include "v/Particle_system/Particles.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class Sprite_manager;
struct Sprite;

namespace Particle_system::DirectX_8 {

// The screen rectangles a sprite particle is held against: its square must
// lie wholly inside cull (an edge may lie on cull's edge), and, while a
// guard band widens cull, not wholly outside the viewport.
struct Sprite_cull {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  bool guardBand = false;
  float viewportLeft = 0.0f;
  float viewportTop = 0.0f;
  float viewportRight = 0.0f;
  float viewportBottom = 0.0f;
};

// One pre-transformed vertex as the batcher's one-texture pool takes it.
struct Sprite_vertex {
  float x, y, z, rhw;
  uint32_t diffuse;
  uint32_t specular;
  float u, v;
};
static_assert(sizeof(Sprite_vertex) == 32);

// What a run of sprite particles needs to become screen quads: the
// viewport's half sizes and top-left corner, the time in seconds and the
// cull rectangles.
struct Sprite_view {
  float halfWidth = 0.0f;
  float halfHeight = 0.0f;
  float left = 0.0f;
  float top = 0.0f;
  float seconds = 0.0f;
  Sprite_cull cull;
};

// Camera-facing quads of one sprite, each spinning about the view axis at
// its own rate, written as screen-space vertices straight into the driver's
// geometry batches. A particle's scale is its half size in viewport
// half-heights at unit depth.
class Sprites : public One_axis_of_rotation_particles, public Buffers {
 public:
  // The most particles one batch request carries.
  static constexpr uint32_t MAX_BATCH = 2000;

  // The store takes over the caller's reference to the sprite and gives it
  // back to the sprite manager (which must outlive the store) when it goes.
  Sprites(Rasteriser_driver &driver, uint32_t minAge, uint32_t maxAge, std::unique_ptr<Colour_fn> colour,
          const std::vector<std::unique_ptr<Force>> &forces, uint32_t capacity, Manager *manager,
          Sprite_manager &spriteManager, Sprite &sprite, const Scale_gradient &scales, float rateMinimum,
          float rateRange);
  ~Sprites() override;

  // Through the context's driver, when it batches geometry, with the top of
  // its camera's combined stack; particles behind the camera, outside the
  // depth range or off the cull rectangle are left out.
  void Draw(Render_context &context) override;

  // Particles per batch request: half the batcher's fill limit, 1 .. MAX_BATCH.
  static uint32_t Batch_Size(uint32_t fillLimit);
  // The cull rectangles of a viewport and the guard bands on its edges.
  static Sprite_cull Cull_Rectangle(float left, float top, float width, float height, float guardLeft,
                                    float guardTop, float guardRight, float guardBottom);
  // Writes the quads of particles first .. first + clip.size() - 1, whose
  // clip-space positions are clip, as vertices into out (four of 32 bytes
  // each) and their triangles, numbered from baseVertex, into indices (six
  // each); the particles left out take no room in what is written, but out
  // and indices must have room for every particle of clip. The number
  // written.
  uint32_t Write_Quads(const Sprite_view &view, uint32_t first, std::span<const Vec4<float>> clip, uint8_t *out,
                       uint16_t *indices, uint32_t baseVertex) const;

  const Sprite &Image() const { return *sprite; }

 private:
  Sprite_manager &spriteManager;
  Sprite *sprite;
};

}  // namespace Particle_system::DirectX_8
