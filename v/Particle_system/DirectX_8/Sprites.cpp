#include "v/Particle_system/DirectX_8/Sprites.h"

#include "core/Vector_Kernels.h"
#include "v/Particle_system/Colour_fn.h"
#include "v/Particle_system/Force.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Geometry_batcher.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Render_context.h"
#include "v/Structures/Sprite.h"
#include "v/Structures/Sprite_manager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Particle_system::DirectX_8 {

namespace {

constexpr float TURN = 6.2831855f;
constexpr ::DirectX_8::Geometry_batcher::Pool POOL = ::DirectX_8::Geometry_batcher::ONE_TEXTURE;

// The whole square of half side g around (x, y) inside the rectangle; an
// edge on the rectangle's edge counts as inside.
bool Inside(const float x, const float y, const float g, const float left, const float top, const float right,
            const float bottom) {
  return x - g >= left && x + g <= right && y - g >= top && y + g <= bottom;
}

// The whole square strictly beyond one edge of the rectangle.
bool Wholly_Outside(const float x, const float y, const float g, const float left, const float top,
                    const float right, const float bottom) {
  return x + g < left || x - g > right || y + g < top || y - g > bottom;
}

// The material the batches are kept under: that of the sprite's one page.
Cached_material *Sprite_Material(const Sprite &sprite) {
  if (sprite.image == nullptr || sprite.image->first_piece == nullptr) {
    return nullptr;
  }
  return sprite.image->first_piece->cached_material;
}

}  // namespace

Sprites::Sprites(Rasteriser_driver &driver, const uint32_t minAge, const uint32_t maxAge,
                 std::unique_ptr<Colour_fn> colour, const std::vector<std::unique_ptr<Force>> &forces,
                 const uint32_t capacity, Manager *const manager, Sprite_manager &spriteManager_, Sprite &sprite_,
                 const Scale_gradient &scales, const float rateMinimum, const float rateRange)
    : One_axis_of_rotation_particles(minAge, maxAge, std::move(colour), forces, capacity, manager, scales,
                                     rateMinimum, rateRange),
      Buffers(driver),
      spriteManager(spriteManager_),
      sprite(&sprite_) {}

Sprites::~Sprites() { spriteManager.Free(sprite); }

uint32_t Sprites::Batch_Size(const uint32_t fillLimit) { return std::clamp<uint32_t>(fillLimit / 2, 1, MAX_BATCH); }

Sprite_cull Sprites::Cull_Rectangle(const float left, const float top, const float width, const float height,
                                    const float guardLeft, const float guardTop, const float guardRight,
                                    const float guardBottom) {
  Sprite_cull cull;
  cull.viewportLeft = left;
  cull.viewportTop = top;
  cull.viewportRight = left + width;
  cull.viewportBottom = top + height;
  cull.guardBand = guardLeft != 0.0f || guardTop != 0.0f || guardRight != 0.0f || guardBottom != 0.0f;
  cull.left = cull.viewportLeft;
  cull.top = cull.viewportTop;
  cull.right = cull.viewportRight;
  cull.bottom = cull.viewportBottom;
  if (cull.guardBand) {
    cull.left += guardLeft;
    cull.top += guardTop;
    cull.right += guardRight;
    cull.bottom += guardBottom;
  }
  return cull;
}

uint32_t Sprites::Write_Quads(const Sprite_view &view, const uint32_t first, const std::span<const Vec4<float>> clip,
                              uint8_t *out, uint16_t *indices, const uint32_t baseVertex) const {
  const Sprite_cull &cull = view.cull;
  uint32_t written = 0;
  uint32_t base = baseVertex;
  for (uint32_t k = 0; k < clip.size(); ++k) {
    const Vec4<float> &p = clip[k];
    // Behind the camera, beyond the far plane or before the near one (and
    // anything that is not a number).
    if (!(p.w > 0.0f && p.z >= 0.0f && p.z <= p.w)) {
      continue;
    }
    const uint32_t i = first + k;
    const float rhw = 1.0f / p.w;
    const float sx = (p.x * rhw + 1.0f) * view.halfWidth + view.left;
    const float sy = (1.0f - p.y * rhw) * view.halfHeight + view.top;
    const float depth = p.z * rhw;
    const float g = rhw * scale[i] * view.halfHeight;
    if (!Inside(sx, sy, g, cull.left, cull.top, cull.right, cull.bottom)) {
      continue;
    }
    if (cull.guardBand && Wholly_Outside(sx, sy, g, cull.viewportLeft, cull.viewportTop, cull.viewportRight,
                                         cull.viewportBottom)) {
      continue;
    }
    const float angle = (view.seconds + phase[i]) * rate[i] * TURN;
    const float c = g * std::cos(angle);
    const float s = g * std::sin(angle);
    const uint32_t diffuse = colour[i].argb;
    const Sprite_vertex quad[4] = {
        {sx + c, sy - s, depth, rhw, diffuse, 0, 1.0f, 1.0f},
        {sx + s, sy + c, depth, rhw, diffuse, 0, 0.0f, 1.0f},
        {sx - c, sy + s, depth, rhw, diffuse, 0, 0.0f, 0.0f},
        {sx - s, sy - c, depth, rhw, diffuse, 0, 1.0f, 0.0f},
    };
    std::memcpy(out + size_t{written} * sizeof quad, quad, sizeof quad);
    const uint16_t b = static_cast<uint16_t>(base);
    const uint16_t triangles[6] = {static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2),
                                   static_cast<uint16_t>(b + 3), static_cast<uint16_t>(b + 1),
                                   static_cast<uint16_t>(b + 3), b};
    std::memcpy(indices + size_t{written} * 6, triangles, sizeof triangles);
    base += 4;
    ++written;
  }
  return written;
}

void Sprites::Draw(Render_context &context) {
  auto *const driver = dynamic_cast<::DirectX_8::Driver *>(context.driver);
  Cached_material *const material = Sprite_Material(*sprite);
  if (driver == nullptr || driver->Batcher() == nullptr || material == nullptr || context.camera == nullptr ||
      context.camera->Stacks().Combined().Depth() == 0 || driver->Transformed_Vertices() == nullptr ||
      Count() == 0) {
    return;
  }
  // Every quad written lies inside the viewport or its guard band, so the
  // batches need no clipping.
  driver->batch_mode(0);
  Sprite_view view;
  view.halfWidth = context.halfViewportWidth;
  view.halfHeight = context.halfViewportHeight;
  view.left = context.viewportLeft;
  view.top = context.viewportTop;
  view.seconds = static_cast<float>(context.time) * 0.001f;
  float guard[4] = {};
  driver->guard_bands(guard[0], guard[1], guard[2], guard[3]);
  view.cull = Cull_Rectangle(view.left, view.top, 2.0f * view.halfWidth, 2.0f * view.halfHeight, guard[0], guard[1],
                             guard[2], guard[3]);

  ::DirectX_8::Geometry_batcher &batcher = *driver->Batcher();
  const Matrix4x4_template<float> &worldToClip = context.camera->Stacks().Combined().Top();
  const Vector_Kernels &kernels = Get_Vector_Kernels();
  Vec4<float> *const clip = driver->Transformed_Vertices();
  const uint32_t batch = Batch_Size(::DirectX_8::Geometry_batcher::FILL_LIMIT);
  for (uint32_t first = 0; first < Count(); first += batch) {
    const uint32_t n = std::min(batch, Count() - first);
    kernels.Transform_Points_Split_4x4(worldToClip, positionX.Data() + first, positionY.Data() + first,
                                       positionZ.Data() + first, clip, sizeof(Vec4<float>), n);
    uint8_t *const vertices = batcher.Lock_Vertices(POOL, *material, 4 * n, 2 * n);
    if (vertices == nullptr) {
      return;
    }
    uint32_t baseVertex = 0;
    uint16_t *const indices = batcher.Lock_Indices(POOL, baseVertex);
    const uint32_t written = Write_Quads(view, first, std::span<const Vec4<float>>(clip, n), vertices, indices,
                                        baseVertex);
    batcher.Commit(POOL, 4 * written, 2 * written);
  }
}

}  // namespace Particle_system::DirectX_8
