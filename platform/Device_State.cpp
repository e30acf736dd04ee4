/*
 * Holds a render device's settings, bindings and loss status, and decides whether calls on it are
 * valid. The Check_ methods change nothing; they return a result for the caller to act on.
 * Begin_Scene and End_Scene bracket drawing, and both draw checks refuse outside that bracket.
 * After Lose, Take_Reset uses up the refused attempts one at a time, and Reset is what clears the
 * loss and restores the defaults.
 */
#include "platform/Device_State.h"

#include <algorithm>
#include <cstring>

namespace platform {

void Device_State::Reset(const uint32_t width, const uint32_t height) {
  backBufferWidth = width;
  backBufferHeight = height;
  // The viewport starts as the whole back buffer with the full depth range, which Check_Viewport
  // would accept.
  viewport = Viewport{0, 0, width, height, 0.0f, 1.0f};
  for (size_t i = 0; i < renderStateCount; ++i) {
    renderStates[i] = Default_Render_State(static_cast<Render_State>(i));
  }
  for (uint32_t stage = 0; stage < MAX_TEXTURE_STAGES; ++stage) {
    for (size_t i = 0; i < stageStateCount; ++i) {
      stageStates[stage][i] = Default_Texture_Stage_State(stage, static_cast<Texture_Stage_State>(i));
    }
  }
  textures.fill(nullptr);
  fvf = 0;
  stream = nullptr;
  streamStride = 0;
  indices = nullptr;
  baseVertex = 0;
  lost = false;
  refusedResets = 0;
  inScene = false;
}

void Device_State::Lose(const uint32_t refused) {
  lost = true;
  refusedResets = refused;
  // Losing the device also ends an open scene, so a later End_Scene is an invalid call.
  inScene = false;
}

Render_Result Device_State::Cooperative_Level() const {
  if (!lost) {
    return Render_Result::Ok;
  }
  // After Lose(2) this reports Device_Lost until Take_Reset has been called twice, then
  // Device_Not_Reset until Reset.
  return refusedResets > 0 ? Render_Result::Device_Lost : Render_Result::Device_Not_Reset;
}

Render_Result Device_State::Take_Reset() {
  if (refusedResets > 0) {
    --refusedResets;
    return Render_Result::Device_Lost;
  }
  // Ok means that a reset may go ahead; lost stays set until Reset itself runs.
  return Render_Result::Ok;
}

Render_Result Device_State::Begin_Scene() {
  if (lost) {
    return Render_Result::Device_Lost;
  }
  if (inScene) {
    return Render_Result::Invalid_Call;
  }
  inScene = true;
  return Render_Result::Ok;
}

Render_Result Device_State::End_Scene() {
  if (!inScene) {
    return Render_Result::Invalid_Call;
  }
  inScene = false;
  return Render_Result::Ok;
}

Render_Result Device_State::Check_Viewport(const Viewport &v) const {
  // The sums are made in 64 bits so that a large x plus width cannot wrap into range. The depth
  // test is a negated whole, which also refuses NaN, as every comparison with NaN is false.
  if (uint64_t{v.x} + v.width > backBufferWidth || uint64_t{v.y} + v.height > backBufferHeight ||
      !(v.minZ >= 0.0f && v.minZ <= v.maxZ && v.maxZ <= 1.0f)) {
    return Render_Result::Invalid_Call;
  }
  return Render_Result::Ok;
}

Render_Result Device_State::Check_Stage(const uint32_t stage,
                                        const Texture_Stage_State state) const {
  return stage < MAX_TEXTURE_STAGES && state < Texture_Stage_State::Count
             ? Render_Result::Ok
             : Render_Result::Invalid_Call;
}

Render_Result Device_State::Set_Stage_State(const uint32_t stage, const Texture_Stage_State state,
                                            const uint32_t value) {
  const Render_Result result = Check_Stage(stage, state);
  if (result == Render_Result::Ok) {
    // The check comes first because stage and state index the table directly.
    Stage(stage, state) = value;
  }
  return result;
}

uint32_t Device_State::Get_Stage_State(const uint32_t stage,
                                       const Texture_Stage_State state) const {
  // An invalid stage or state reads as 0, which a caller cannot tell from a stored 0.
  return Check_Stage(stage, state) == Render_Result::Ok ? Stage(stage, state) : 0;
}

Render_Result Device_State::Check_Vertex_Shader(const uint32_t format) const {
  return Fvf_Stride(format) != 0 ? Render_Result::Ok : Render_Result::Invalid_Call;
}

Render_Result Device_State::Check_Stream_Source(const uint32_t streamNumber,
                                                const Render_Buffer *vertices,
                                                const uint32_t stride) const {
  if (streamNumber != 0) {
    return Render_Result::Invalid_Call;
  }
  // A null buffer passes with any stride; the kind and stride matter only for a real one.
  if (vertices != nullptr &&
      (vertices->Buffer_Kind() != Render_Buffer::Kind::Vertices || stride == 0)) {
    return Render_Result::Invalid_Call;
  }
  return Render_Result::Ok;
}

Render_Result Device_State::Check_Indices(const Render_Buffer *buffer) const {
  return buffer == nullptr || buffer->Buffer_Kind() == Render_Buffer::Kind::Indices
             ? Render_Result::Ok
             : Render_Result::Invalid_Call;
}

Render_Result Device_State::Check_Up_Draw(const Primitive_Type type, const uint32_t primitiveCount,
                                          const std::span<const uint8_t> vertices,
                                          const uint32_t stride) const {
  if (lost) {
    return Render_Result::Device_Lost;
  }
  const uint64_t needed = Vertices_For_Primitives(type, primitiveCount);
  // The stride must equal that of the current vertex format, and the data must cover every vertex:
  // 6 vertices of 32 bytes need 192.
  if (!inScene || primitiveCount == 0 || needed == 0 || stride == 0 ||
      stride != Fvf_Stride(fvf) || needed * stride > vertices.size()) {
    return Render_Result::Invalid_Call;
  }
  return Render_Result::Ok;
}

Render_Result Device_State::Check_Indexed_Draw(const Primitive_Type type, const uint32_t minIndex,
                                               const uint32_t vertexCount,
                                               const uint32_t startIndex,
                                               const uint32_t primitiveCount) const {
  if (lost) {
    return Render_Result::Device_Lost;
  }
  const uint64_t count = Vertices_For_Primitives(type, primitiveCount);
  // Both buffers must be bound and unlocked. Testing streamStride for zero here also protects the
  // division further down.
  if (!inScene || primitiveCount == 0 || count == 0 || stream == nullptr || indices == nullptr ||
      stream->Is_Locked() || indices->Is_Locked() || streamStride != Fvf_Stride(fvf) ||
      streamStride == 0) {
    return Render_Result::Invalid_Call;
  }
  const std::span<const uint8_t> indexBytes = indices->Bytes();
  // Indices are two bytes each: starting at 10 and drawing 6 needs 32 bytes. The sum is widened
  // first so that it cannot wrap.
  if ((uint64_t{startIndex} + count) * 2 > indexBytes.size()) {
    return Render_Result::Invalid_Call;
  }
  const uint64_t streamVertices = stream->Bytes().size() / streamStride;
  // The declared range has to fit the stream after the base is added: base 100, minIndex 4 and 20
  // vertices need 124 vertices. The loop below then holds each index to that range.
  const uint64_t last = uint64_t{baseVertex} + minIndex + vertexCount;
  if (vertexCount == 0 || last > streamVertices) {
    return Render_Result::Invalid_Call;
  }
  // Every index is tested, without stopping at the first outside the
  // range, so that the loop takes several indices at a time. Indices stop
  // below 65536, so an end past that bounds nothing.
  const auto end = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{minIndex} + vertexCount, 65536));
  const uint8_t *const drawn = indexBytes.data() + uint64_t{startIndex} * 2;
  uint32_t outside = 0;
  for (uint64_t i = 0; i < count; ++i) {
    uint16_t index = 0;
    // Copying the bytes avoids reading a uint16_t through a pointer that may not be aligned for
    // it.
    std::memcpy(&index, drawn + i * 2, 2);
    // With minIndex 4 and 20 vertices, 4 to 23 pass; an index of 3 or 24 sets the flag, and later
    // indices cannot clear it.
    outside |= static_cast<uint32_t>(index < minIndex) | static_cast<uint32_t>(index >= end);
  }
  return outside != 0 ? Render_Result::Invalid_Call : Render_Result::Ok;
}

}  // namespace platform
