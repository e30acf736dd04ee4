#include "v/Particle_system/DirectX_8/Sprites.h"

#include "core/Angle_Constants.h"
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
#include <bit>
#include <new>

namespace Particle_system::DirectX_8 {

namespace {

constexpr ::DirectX_8::Geometry_batcher::Pool POOL = ::DirectX_8::Geometry_batcher::ONE_TEXTURE;

// The whole square of half side g around (x, y) inside the rectangle; an
// edge on the rectangle's edge counts as inside. Bitwise, not short-cut:
// every test is made, and the loops that ask stay free of branches.
bool Inside(const float x, const float y, const float g, const float left, const float top, const float right,
            const float bottom) {
  return (x - g >= left) & (x + g <= right) & (y - g >= top) & (y + g <= bottom);
}

// The whole square strictly beyond one edge of the rectangle.
bool Wholly_Outside(const float x, const float y, const float g, const float left, const float top,
                    const float right, const float bottom) {
  return (x + g < left) | (x - g > right) | (y + g < top) | (y - g > bottom);
}

// The material the batches are kept under: that of the sprite's one page.
Cached_material *Sprite_Material(const Sprite &sprite) {
  if (sprite.image == nullptr || sprite.image->first_piece == nullptr) {
    return nullptr;
  }
  return sprite.image->first_piece->cached_material;
}

// Particles placed on the screen a chunk at a time, in three loops: one
// places every particle of the chunk and says whether it shows, one takes
// the sines and cosines of their angles, and one writes the quads of those
// that show. None branches per particle, so the first two run four
// particles at a time.
constexpr size_t QUAD_CHUNK = 64;

struct Quad_chunk {
  float x[QUAD_CHUNK];
  float y[QUAD_CHUNK];
  float depth[QUAD_CHUNK];
  float rhw[QUAD_CHUNK];
  float half[QUAD_CHUNK];
  // The angle in turns, held (Held_Turns).
  float turns[QUAD_CHUNK];
  float sine[QUAD_CHUNK];
  float cosine[QUAD_CHUNK];
  uint32_t colour[QUAD_CHUNK];
  uint32_t shown[QUAD_CHUNK];
};

// Beyond this many turns a float holds no fraction of a turn worth
// showing (its steps are half turns or coarser).
constexpr float WHOLE_TURNS_ONLY = 4194304.0f;
// Added and taken away again, it rounds a float below WHOLE_TURNS_ONLY to
// the nearest whole number.
constexpr float ROUNDING = 12582912.0f;

// Turns held within WHOLE_TURNS_ONLY either way; whatever is not a number
// counts as none. Only selects: the loop that asks stays vectorised.
float Held_Turns(const float turns) {
  const float low = turns > -WHOLE_TURNS_ONLY ? turns : -WHOLE_TURNS_ONLY;
  return low < WHOLE_TURNS_ONLY ? low : WHOLE_TURNS_ONLY;
}

// Sine and cosine of an angle of held turns: the nearest whole and then
// the nearest quarter turn are taken off, and the rest, within an eighth
// of a turn, goes through short Taylor series (good to a few millionths,
// far below a pixel's width on any quad).
void Sin_Cos_Of_Turns(const float turns, float &sine, float &cosine) {
  const float turn = turns - ((turns + ROUNDING) - ROUNDING);
  const float quarters = turn * 4.0f;
  const float nearest = (quarters + ROUNDING) - ROUNDING;
  const float r = (quarters - nearest) * (0.25f * TWO_PI);
  const float r2 = r * r;
  const float s = r * (1.0f + r2 * (-1.0f / 6.0f + r2 * (1.0f / 120.0f + r2 * (-1.0f / 5040.0f))));
  const float c = 1.0f + r2 * (-0.5f + r2 * (1.0f / 24.0f + r2 * (-1.0f / 720.0f + r2 * (1.0f / 40320.0f))));
  // Each quarter turn (counted modulo four, negative ones too) swaps the
  // two and negates one of them; done on the bits, as selects and sign
  // flips.
  const auto q = static_cast<uint32_t>(static_cast<int32_t>(nearest));
  const uint32_t swap = 0u - (q & 1u);
  const uint32_t sBits = std::bit_cast<uint32_t>(s);
  const uint32_t cBits = std::bit_cast<uint32_t>(c);
  sine = std::bit_cast<float>(((cBits & swap) | (sBits & ~swap)) ^ ((q & 2u) << 30));
  cosine = std::bit_cast<float>(((sBits & swap) | (cBits & ~swap)) ^ (((q + 1u) & 2u) << 30));
}

// Every particle of clip (first onwards in the store): its screen place,
// half side, turn and colour, and whether it shows at all.
void Place_Quads(const One_axis_of_rotation_particles &store, const Sprite_view &view, const uint32_t first,
                 const std::span<const Vec4<float>> clip, Quad_chunk &chunk) {
  const Sprite_cull &cull = view.cull;
  const float *const scale = store.scale.Data() + first;
  const float *const phase = store.phase.Data() + first;
  const float *const rate = store.rate.Data() + first;
  const Colour *const colour = store.colour.Data() + first;
  for (uint32_t k = 0; k < clip.size(); ++k) {
    const Vec4<float> &p = clip[k];
    const float rhw = 1.0f / p.w;
    const float sx = (p.x * rhw + 1.0f) * view.halfWidth + view.left;
    const float sy = (1.0f - p.y * rhw) * view.halfHeight + view.top;
    const float g = rhw * scale[k] * view.halfHeight;
    // Behind the camera, beyond the far plane or before the near one (and
    // anything that is not a number) does not show.
    const bool inDepth = (p.w > 0.0f) & (p.z >= 0.0f) & (p.z <= p.w);
    const bool inView = Inside(sx, sy, g, cull.left, cull.top, cull.right, cull.bottom);
    const bool offViewport = cull.guardBand & Wholly_Outside(sx, sy, g, cull.viewportLeft, cull.viewportTop,
                                                             cull.viewportRight, cull.viewportBottom);
    chunk.shown[k] = static_cast<uint32_t>(inDepth & inView & !offViewport);
    chunk.x[k] = sx;
    chunk.y[k] = sy;
    chunk.depth[k] = p.z * rhw;
    chunk.rhw[k] = rhw;
    chunk.half[k] = g;
    chunk.turns[k] = Held_Turns((view.seconds + phase[k]) * rate[k]);
    chunk.colour[k] = colour[k].argb;
  }
}

// Four vertices round particle k's place, turned by its angle, then the
// quad's two triangles from base.
void Write_Quad(const Quad_chunk &chunk, const uint32_t k, uint8_t *out, uint16_t *indices, const uint32_t base) {
  const float x = chunk.x[k];
  const float y = chunk.y[k];
  const float z = chunk.depth[k];
  const float rhw = chunk.rhw[k];
  const float c = chunk.half[k] * chunk.cosine[k];
  const float s = chunk.half[k] * chunk.sine[k];
  const uint32_t diffuse = chunk.colour[k];
  // Made in place: a copy through a local quad would stall on reading back
  // what was just stored.
  ::new (static_cast<void *>(out)) Sprite_vertex{x + c, y - s, z, rhw, diffuse, 0, 1.0f, 1.0f};
  ::new (static_cast<void *>(out + sizeof(Sprite_vertex))) Sprite_vertex{x + s, y + c, z, rhw, diffuse, 0, 0.0f, 1.0f};
  ::new (static_cast<void *>(out + 2 * sizeof(Sprite_vertex)))
      Sprite_vertex{x - c, y + s, z, rhw, diffuse, 0, 0.0f, 0.0f};
  ::new (static_cast<void *>(out + 3 * sizeof(Sprite_vertex)))
      Sprite_vertex{x - s, y - c, z, rhw, diffuse, 0, 1.0f, 0.0f};
  const auto b = static_cast<uint16_t>(base);
  indices[0] = static_cast<uint16_t>(b + 1);
  indices[1] = static_cast<uint16_t>(b + 2);
  indices[2] = static_cast<uint16_t>(b + 3);
  indices[3] = static_cast<uint16_t>(b + 1);
  indices[4] = static_cast<uint16_t>(b + 3);
  indices[5] = b;
}

// The quads of the chunk's particles that show, packed from out and
// indices on; a particle that does not show is written over by the next.
// The caller's room holds one quad for every particle of the chunk.
uint32_t Write_Chunk(Quad_chunk &chunk, const uint32_t count, uint8_t *out, uint16_t *indices,
                     const uint32_t baseVertex) {
  for (uint32_t k = 0; k < count; ++k) {
    Sin_Cos_Of_Turns(chunk.turns[k], chunk.sine[k], chunk.cosine[k]);
  }
  uint32_t written = 0;
  for (uint32_t k = 0; k < count; ++k) {
    Write_Quad(chunk, k, out + size_t{written} * 4 * sizeof(Sprite_vertex), indices + size_t{written} * 6,
               baseVertex + 4 * written);
    written += chunk.shown[k];
  }
  return written;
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
  uint32_t written = 0;
  for (size_t start = 0; start < clip.size(); start += QUAD_CHUNK) {
    const size_t end = std::min(clip.size(), start + QUAD_CHUNK);
    Quad_chunk chunk;
    Place_Quads(*this, view, first + static_cast<uint32_t>(start), clip.subspan(start, end - start), chunk);
    written += Write_Chunk(chunk, static_cast<uint32_t>(end - start), out + size_t{written} * 4 * sizeof(Sprite_vertex),
                           indices + size_t{written} * 6, baseVertex + 4 * written);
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
