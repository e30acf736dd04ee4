#pragma once

#include "platform/Render_Buffer.h"
#include "v/Rasteriser/DirectX_8/Material_cache.h"

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace DirectX_8 {

class Clipper;
class Driver;

// One vertex and one index buffer of a batch, either clip-space vertices
// that the clipper projects before drawing or screen-space ones.
struct Batch_half {
  uint32_t fvf = 0;
  Clipper *clipper = nullptr;
  bool clipped = false;
  std::unique_ptr<platform::Render_Buffer> vertices;
  std::unique_ptr<platform::Render_Buffer> indices;
  std::span<uint8_t> vertexBytes;  // while locked
  std::span<uint8_t> indexBytes;
  uint32_t vertexCount = 0;
  uint32_t triangleCount = 0;
  bool locked = false;
};

// The geometry of one material waiting to be drawn.
struct Batch_buffer {
  Batch_half clipped;
  Batch_half unclipped;
  Batch_half *current = nullptr;
};

// The batches of one vertex format.
struct Batch_buffer_pool {
  uint32_t fvf = 0;
  uint32_t stride = 0;
  std::vector<std::unique_ptr<Batch_buffer>> batches;
  std::vector<Batch_buffer *> freeStack;
  // Drawn in the order their materials were made, so frames repeat.
  std::map<Cached_material *, Batch_buffer *, Cached_material_order> open;
  // Least recently written first.
  std::list<Cached_material *> written;
  Cached_material *drawnOutOfTurn = nullptr;
  Batch_buffer *current = nullptr;
  uint32_t requestVertices = 0;
  uint32_t requestTriangles = 0;
};

// What one frame sent to the device through the batches, and how long the
// frame took.
struct Batch_frame {
  uint32_t milliseconds = 0;
  // Triangles a batch took before it was drawn, during this frame.
  uint32_t fillLimit = 0;
  // Drawn, counted after clipping.
  uint32_t vertices = 0;
  uint32_t triangles = 0;
  // Halves of batches that reached the device.
  uint32_t draws = 0;
};

// Collects the frame's transformed geometry per material in dynamic buffers
// and draws each material's batch in one call: when it is full, when its
// buffers are wanted for another material, or at a flush.
class Geometry_batcher {
 public:
  enum Pool : uint32_t { ONE_TEXTURE = 0, TWO_TEXTURES = 1 };
  static constexpr uint32_t BATCHES_PER_POOL = 4;
  static constexpr uint32_t TRIANGLE_CAPACITY = 6144;
  // Triangles a batch takes before it is drawn: this bounds the clipper's
  // work per draw.
  static constexpr uint32_t FILL_LIMIT = 500;

  Geometry_batcher(Driver &driver, uint32_t batchesPerPool = BATCHES_PER_POOL,
                   uint32_t triangleCapacity = TRIANGLE_CAPACITY);
  ~Geometry_batcher();
  Geometry_batcher(const Geometry_batcher &) = delete;
  Geometry_batcher &operator=(const Geometry_batcher &) = delete;

  // False when the device made not every buffer; the batcher then takes no
  // geometry.
  bool Create_Buffers();
  void Release_Buffers();

  // Where to write vertexCount vertices at the pool's stride for the
  // material; null when the request is larger than an empty batch (counted,
  // nothing kept) or there are no buffers.
  uint8_t *Lock_Vertices(Pool pool, Cached_material &key, uint32_t vertexCount, uint32_t triangleCount);
  // Where the request's indices go, and the number to add to them.
  uint16_t *Lock_Indices(Pool pool, uint32_t &baseVertex);
  // Copies the request's triangles (numbered from its first vertex) and
  // commits the request.
  void Append_Indices(Pool pool, std::span<const uint16_t> triangleIndices);
  // Commits the request after the caller wrote the indices itself.
  void Commit(Pool pool) { Commit(pool, pools[pool].requestVertices, pools[pool].requestTriangles); }
  void Commit(Pool pool, uint32_t vertexCount, uint32_t triangleCount);

  // Clip-space geometry for the batches locked from now on.
  void Set_Clipping(bool on) { clipping = on; }
  bool Clipping() const { return clipping; }
  void Flush_All();

  // The frame that was running becomes the previous one; this frame's
  // totals start from nothing.
  void Begin_Frame();
  // The time the frame took, from the start of its scene to its end.
  void End_Frame(uint32_t milliseconds);
  const Batch_frame &This_Frame() const { return thisFrame; }
  const Batch_frame &Previous_Frame() const { return previousFrame; }

  uint32_t Stride(Pool pool) const { return pools[pool].stride; }
  uint32_t Open_Batches(Pool pool) const { return static_cast<uint32_t>(pools[pool].open.size()); }
  static uint64_t Refused_Requests();

 private:
  bool Create_Half(Batch_half &half, uint32_t fvf, uint32_t stride, bool clipped);
  bool Lock_Half(Batch_half &half);
  bool Fits(const Batch_half &half, uint32_t vertexCount, uint32_t triangleCount) const;
  void Draw_Batch(Batch_buffer_pool &pool, Cached_material *key);
  void Draw_Half(Batch_half &half, Cached_material &key, uint32_t stride);
  void Free_Batch(Batch_buffer_pool &pool, Cached_material *key);
  void Free_Two(Batch_buffer_pool &pool, const Cached_material *wanted);

  Driver &driver;
  const uint32_t batchesPerPool;
  const uint32_t triangleCapacity;
  const uint32_t vertexCapacity;
  const uint32_t fillLimit;
  bool clipping = false;
  bool buffersMade = false;
  std::array<Batch_buffer_pool, 2> pools;
  Batch_frame thisFrame;
  Batch_frame previousFrame;
};

}  // namespace DirectX_8
