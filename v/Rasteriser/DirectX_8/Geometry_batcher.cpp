/*
 * Gathers triangles by material in locked vertex and index buffers, so that many small requests
 * reach the device as few draws. A caller asks Lock_Vertices for room, writes its vertices, then
 * lets Append_Indices copy the indices, or writes them itself through Lock_Indices and calls
 * Commit. Counts move only at the commit, so the next request starts where the last committed one
 * ended. Each pool serves one vertex format, and its batches wait on freeStack or sit in open
 * under a material. A batch is drawn when a request does not fit, when another material needs its
 * buffers, or in Flush_All.
 */
#include "v/Rasteriser/DirectX_8/Geometry_batcher.h"

#include "platform/Render_Device.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Clipper.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Material.h"

#include <algorithm>
#include <cstring>

namespace DirectX_8 {

namespace {

// Shared by all batchers and not set back between frames, so it is a running total.
uint64_t refusedRequests = 0;

// Clipping may make three times the geometry it is given.
constexpr uint32_t CLIP_GROWTH = 3;
constexpr uint32_t CLIPPED_USAGE =
    platform::Usage::DYNAMIC | platform::Usage::DO_NOT_CLIP | platform::Usage::SOFTWARE_PROCESSING;
// Only the unclipped half can be write-only, because the clipper works in place on the bytes of
// the other.
constexpr uint32_t UNCLIPPED_USAGE = CLIPPED_USAGE | platform::Usage::WRITE_ONLY;
// DISCARD gives up the old contents, so a half stays locked from its first request until it is
// drawn; locking it again to append would lose the earlier vertices.
constexpr uint32_t LOCK_FLAGS = platform::Lock::DISCARD | platform::Lock::NO_SYSLOCK;

// Does nothing on a half that is not locked. Draw_Half relies on this, as it calls it both before
// drawing and at its end.
void Unlock(Batch_half &half) {
  if (half.locked) {
    half.vertices->Unlock();
    half.indices->Unlock();
    half.locked = false;
  }
}

}  // namespace

// Three vertices per triangle is the worst case, where no vertex is shared. With the default
// capacity that makes 18432 vertices and a fillLimit of min(6144, 500) = 500; a capacity of 100
// would lower the limit to 100. No geometry is taken until Create_Buffers has succeeded.
Geometry_batcher::Geometry_batcher(Driver &driver_, const uint32_t batchesPerPool_, const uint32_t triangleCapacity_)
    : driver(driver_),
      batchesPerPool(std::max(batchesPerPool_, 2u)),
      triangleCapacity(triangleCapacity_),
      vertexCapacity(triangleCapacity_ * 3),
      fillLimit(std::min(triangleCapacity_, FILL_LIMIT)) {
  pools[ONE_TEXTURE].fvf = platform::Fvf::XYZRHW_DIFFUSE_SPECULAR_TEX1;
  pools[TWO_TEXTURES].fvf = platform::Fvf::XYZRHW_DIFFUSE_SPECULAR_TEX2;
  for (Batch_buffer_pool &pool : pools) {
    pool.stride = platform::Fvf_Stride(pool.fvf);
  }
}

Geometry_batcher::~Geometry_batcher() { Release_Buffers(); }

uint64_t Geometry_batcher::Refused_Requests() { return refusedRequests; }

bool Geometry_batcher::Create_Half(Batch_half &half, const uint32_t fvf, const uint32_t stride, const bool clipped) {
  platform::Render_Device &device = *driver.Device();
  const uint32_t growth = clipped ? CLIP_GROWTH : 1;
  half.fvf = fvf;
  half.clipped = clipped;
  half.clipper = Clipper::For_Format(fvf);
  const uint32_t usage = clipped ? CLIPPED_USAGE : UNCLIPPED_USAGE;
  // A triangle needs three 16-bit indices, 6 bytes, so 6144 triangles take 36864 bytes, or 110592
  // with the room for clipping.
  return device.Create_Vertex_Buffer(vertexCapacity * stride * growth, usage, fvf,
                                     platform::Memory_Pool::System_Memory, half.vertices) == platform::Render_Result::Ok &&
         device.Create_Index_Buffer(triangleCapacity * 6 * growth, usage, platform::Surface_Format::Index16,
                                    platform::Memory_Pool::System_Memory, half.indices) == platform::Render_Result::Ok;
}

bool Geometry_batcher::Create_Buffers() {
  Release_Buffers();
  bool made = driver.Device() != nullptr;
  for (Batch_buffer_pool &pool : pools) {
    // The first failure stops creation in both pools. The incomplete batch is still stored, and
    // Release_Buffers below drops it with the rest.
    for (uint32_t i = 0; made && i < batchesPerPool; ++i) {
      auto batch = std::make_unique<Batch_buffer>();
      made = Create_Half(batch->clipped, pool.fvf, pool.stride, true) &&
             Create_Half(batch->unclipped, pool.fvf, pool.stride, false);
      batch->current = &batch->unclipped;
      pool.freeStack.push_back(batch.get());
      pool.batches.push_back(std::move(batch));
    }
  }
  buffersMade = made;
  if (!made) {
    Release_Buffers();
  }
  return made;
}

void Geometry_batcher::Release_Buffers() {
  for (Batch_buffer_pool &pool : pools) {
    for (auto &batch : pool.batches) {
      for (Batch_half *half : {&batch->clipped, &batch->unclipped}) {
        // A batch whose creation failed may lack one of its buffers, and Unlock goes through both.
        if (half->vertices != nullptr && half->indices != nullptr) {
          Unlock(*half);
        }
      }
    }
    pool.open.clear();
    pool.written.clear();
    pool.freeStack.clear();
    pool.batches.clear();
    pool.current = nullptr;
    pool.drawnOutOfTurn = nullptr;
  }
  buffersMade = false;
}

bool Geometry_batcher::Lock_Half(Batch_half &half) {
  if (half.vertices->Lock(0, 0, LOCK_FLAGS, half.vertexBytes) != platform::Render_Result::Ok) {
    return false;
  }
  if (half.indices->Lock(0, 0, LOCK_FLAGS, half.indexBytes) != platform::Render_Result::Ok) {
    // A half is locked in both buffers or in neither: with the flag still false, no later Unlock
    // would undo this one.
    half.vertices->Unlock();
    return false;
  }
  half.locked = true;
  half.vertexCount = 0;
  half.triangleCount = 0;
  return true;
}

// An empty half takes a request up to the full capacity, even one past fillLimit. After that the
// limit holds: at 500, a half with 480 triangles takes 20 more but not 30. The comparisons with
// the limit come before the subtractions because an oversized first request, say 2000 vertices
// against 1500, would make the unsigned difference wrap.
bool Geometry_batcher::Fits(const Batch_half &half, const uint32_t vertexCount, const uint32_t triangleCount) const {
  if (half.vertexCount == 0) {
    return true;
  }
  return half.vertexCount <= 3 * fillLimit && 3 * fillLimit - half.vertexCount >= vertexCount &&
         half.triangleCount <= fillLimit && fillLimit - half.triangleCount >= triangleCount;
}

uint8_t *Geometry_batcher::Lock_Vertices(const Pool which, Cached_material &key, const uint32_t vertexCount,
                                         const uint32_t triangleCount) {
  Batch_buffer_pool &pool = pools[which];
  if (!buffersMade || vertexCount > vertexCapacity || triangleCount > triangleCapacity) {
    ++refusedRequests;
    return nullptr;
  }
  pool.requestVertices = vertexCount;
  pool.requestTriangles = triangleCount;
  const auto found = pool.open.find(&key);
  if (found != pool.open.end()) {
    Batch_buffer &batch = *found->second;
    Batch_half &half = clipping ? batch.clipped : batch.unclipped;
    // Each clipping mode has its own half, so one material can hold both kinds of geometry at
    // once. Draw_Batch draws the two together.
    batch.current = &half;
    const bool usable = half.locked ? Fits(half, vertexCount, triangleCount) : Lock_Half(half);
    if (usable) {
      // Moving the key to the back keeps the least recently written material at the front, where
      // Free_Two takes it.
      pool.written.remove(&key);
      pool.written.push_back(&key);
      pool.current = &batch;
      return half.vertexBytes.data() + size_t{half.vertexCount} * pool.stride;
    }
    Draw_Batch(pool, &key);
    Free_Batch(pool, &key);
  }
  if (pool.freeStack.empty()) {
    Free_Two(pool, &key);
  }
  Batch_buffer &batch = *pool.freeStack.back();
  Batch_half &half = clipping ? batch.clipped : batch.unclipped;
  // The batch leaves freeStack only once its lock has succeeded, so a failure here does not lose
  // it from the pool.
  if (!Lock_Half(half)) {
    ++refusedRequests;
    return nullptr;
  }
  pool.freeStack.pop_back();
  batch.current = &half;
  pool.open.emplace(&key, &batch);
  pool.written.push_back(&key);
  pool.current = &batch;
  return half.vertexBytes.data();
}

uint16_t *Geometry_batcher::Lock_Indices(const Pool which, uint32_t &baseVertex) {
  Batch_half &half = *pools[which].current->current;
  baseVertex = half.vertexCount;
  return reinterpret_cast<uint16_t *>(half.indexBytes.data()) + size_t{half.triangleCount} * 3;
}

void Geometry_batcher::Append_Indices(const Pool which, const std::span<const uint16_t> triangleIndices) {
  Batch_buffer_pool &pool = pools[which];
  uint32_t base = 0;
  uint16_t *out = Lock_Indices(which, base);
  const size_t count = std::min<size_t>(triangleIndices.size(), size_t{pool.requestTriangles} * 3);
  if (base == 0) {
    std::memcpy(out, triangleIndices.data(), count * sizeof(uint16_t));
  } else {
    // The caller numbers its vertices from 0, but they lie after the earlier requests. With base
    // 4, the triangle 0, 1, 2 becomes 4, 5, 6.
    for (size_t i = 0; i < count; ++i) {
      out[i] = static_cast<uint16_t>(triangleIndices[i] + base);
    }
  }
  Commit(which);
}

void Geometry_batcher::Commit(const Pool which, const uint32_t vertexCount, const uint32_t triangleCount) {
  Batch_buffer_pool &pool = pools[which];
  if (pool.current == nullptr) {
    return;
  }
  Batch_half &half = *pool.current->current;
  half.vertexCount += vertexCount;
  half.triangleCount += triangleCount;
}

void Geometry_batcher::Draw_Half(Batch_half &half, Cached_material &key, const uint32_t stride) {
  if (half.locked && half.vertexCount > 0 && half.triangleCount > 0) {
    // These copies go to the clipper, and the draw and the frame totals use them afterwards, while
    // the half keeps its counts from before clipping until the reset below.
    uint32_t vertexCount = half.vertexCount;
    uint32_t triangleCount = half.triangleCount;
    if (half.clipped && half.clipper != nullptr) {
      const Clip_rectangles &state = driver.Clip_State();
      const Guard_band guard{state.anyGuardBand, state.guardLeftNdc, state.guardRightNdc, state.guardBottomNdc,
                             state.guardTopNdc};
      const Clip_viewport viewport{0.5f * static_cast<float>(driver.Viewport_Width()),
                                   0.5f * static_cast<float>(driver.Viewport_Height()),
                                   static_cast<float>(driver.Viewport_Left()),
                                   static_cast<float>(driver.Viewport_Top())};
      const std::span<uint16_t> indices(reinterpret_cast<uint16_t *>(half.indexBytes.data()),
                                        half.indexBytes.size() / sizeof(uint16_t));
      half.clipper->Clip(half.vertexBytes, indices, vertexCount, triangleCount, viewport, guard);
    }
    // The buffers must be unlocked before the device draws from them, and clipping must be over by
    // then because it needs the locked bytes.
    Unlock(half);
    auto *material = dynamic_cast<Material *>(key.Material());
    if (triangleCount > 0 && material != nullptr) {
      platform::Render_Device &device = *driver.Device();
      device.Set_Stream_Source(0, half.vertices.get(), stride);
      device.Set_Vertex_Shader(half.fvf);
      device.Set_Indices(half.indices.get(), 0);
      material->Draw_Batch(driver, vertexCount, triangleCount);
      thisFrame.vertices += vertexCount;
      thisFrame.triangles += triangleCount;
      ++thisFrame.draws;
    }
  }
  Unlock(half);
  half.vertexCount = 0;
  half.triangleCount = 0;
}

// The key must be in open. The batch stays there after drawing, so the caller has to take it out
// and return it to freeStack.
void Geometry_batcher::Draw_Batch(Batch_buffer_pool &pool, Cached_material *key) {
  Batch_buffer &batch = *pool.open.at(key);
  Batch_half &first = *batch.current;
  Batch_half &other = &first == &batch.clipped ? batch.unclipped : batch.clipped;
  // 2D drawing held back in the same material went in first.
  driver.Flush_Screen_Batch();
  driver.set_material_state(*key->Material());
  Draw_Half(first, *key, pool.stride);
  if (other.locked && other.vertexCount > 0) {
    driver.set_material_state(*key->Material());
    Draw_Half(other, *key, pool.stride);
  }
  Unlock(other);
  pool.written.remove(key);
}

void Geometry_batcher::Free_Batch(Batch_buffer_pool &pool, Cached_material *key) {
  const auto found = pool.open.find(key);
  if (found == pool.open.end()) {
    return;
  }
  if (pool.current == found->second) {
    pool.current = nullptr;
  }
  pool.freeStack.push_back(found->second);
  pool.open.erase(found);
  // Remembers the material that lost its batch last. If it opens one again, Free_Two picks that
  // batch first, ahead of the least recently written.
  pool.drawnOutOfTurn = key;
}

// Runs when freeStack is empty and gives back up to two batches, so the next new material may find
// one without another forced draw. The written list holds the same materials as open here, so it
// has a front to take.
void Geometry_batcher::Free_Two(Batch_buffer_pool &pool, const Cached_material *wanted) {
  Cached_material *first = pool.drawnOutOfTurn;
  if (first == nullptr || first == wanted || !pool.open.contains(first)) {
    first = pool.written.front();
  }
  Draw_Batch(pool, first);
  Free_Batch(pool, first);
  if (!pool.written.empty()) {
    Cached_material *second = pool.written.front();
    Draw_Batch(pool, second);
    Free_Batch(pool, second);
  }
}

void Geometry_batcher::Begin_Frame() {
  previousFrame = thisFrame;
  thisFrame = {};
  thisFrame.fillLimit = fillLimit;
}

void Geometry_batcher::End_Frame(const uint32_t milliseconds) { thisFrame.milliseconds = milliseconds; }

void Geometry_batcher::Flush_All() {
  for (Batch_buffer_pool &pool : pools) {
    while (!pool.open.empty()) {
      Cached_material *key = pool.open.begin()->first;
      Draw_Batch(pool, key);
      // Draw_Batch has left the entry in open, so it is still the first one. Going round
      // Free_Batch leaves drawnOutOfTurn as it was.
      pool.freeStack.push_back(pool.open.begin()->second);
      pool.open.erase(pool.open.begin());
    }
    pool.written.clear();
    pool.current = nullptr;
  }
}

}  // namespace DirectX_8
