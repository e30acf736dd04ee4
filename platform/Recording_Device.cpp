/*
 * Takes rendering calls without drawing: a call is written to the shared log as 32-bit numbers,
 * checked, and, when accepted, changes the Device_State that later calls are checked against.
 * Refused calls are therefore in the log as well, while the plain getters leave no entry. The two
 * draws are checked first and logged afterwards, and an accepted one also copies the vertices and
 * indices it used, so that later writes to the buffers do not alter the record. Answers queued in
 * the settings can make resets and texture creation fail on demand.
 */
#include "platform/Recording_Device.h"

#include "platform/Recording_Buffer.h"
#include "platform/Recording_Log.h"
#include "platform/Recording_Texture.h"

#include <bit>
#include <cstring>

namespace platform {

namespace {

// Gives 0 for null and for a texture that is not a Recording_Texture, since the cast yields null
// for both.
uint32_t Id_Of(const Render_Texture *texture) {
  const auto *recorded = dynamic_cast<const Recording_Texture *>(texture);
  return recorded != nullptr ? recorded->Id() : 0;
}

uint32_t Id_Of(const Render_Buffer *buffer) {
  const auto *recorded = dynamic_cast<const Recording_Buffer *>(buffer);
  return recorded != nullptr ? recorded->Id() : 0;
}

// Keeps the exact float in an integer argument: 1.0f is logged as 1065353216, and
// Recorded_Call::Float_Arg turns it back.
uint32_t Bits(const float value) { return std::bit_cast<uint32_t>(value); }

// Uses up one queued answer per call, oldest first: with a single failure queued, one call fails
// and the next gets Ok.
Render_Result Pop_Or_Ok(std::deque<Render_Result> &results) {
  if (results.empty()) {
    return Render_Result::Ok;
  }
  const Render_Result result = results.front();
  results.pop_front();
  return result;
}

}  // namespace

// The body reaches the log through this->log, as the parameter was emptied by the move.
// Registering with the log lets its holders find the device while someone else owns it.
Recording_Device::Recording_Device(std::shared_ptr<Recording_Log> log,
                                   Recording_Device_Settings settings,
                                   const Present_Parameters &parameters)
    : log(std::move(log)), settings(std::move(settings)), parameters(parameters) {
  state.Reset(parameters.backBufferWidth, parameters.backBufferHeight);
  this->log->Set_Current_Device(this);
}

Recording_Device::~Recording_Device() {
  // Another device may have registered since; its pointer must stay.
  if (log->Current_Device() == this) {
    log->Set_Current_Device(nullptr);
  }
  Record("Device.Release", {});
}

void Recording_Device::Record(const char *name, const std::initializer_list<uint32_t> args) const {
  log->Add(name, args);
}

Render_Result Recording_Device::Test_Cooperative_Level() {
  Record("Test_Cooperative_Level", {});
  return state.Cooperative_Level();
}

Render_Result Recording_Device::Reset(const Present_Parameters &newParameters) {
  Record("Reset", {newParameters.backBufferWidth, newParameters.backBufferHeight,
                   static_cast<uint32_t>(newParameters.backBufferFormat),
                   newParameters.multiSampleType, newParameters.windowed ? 1u : 0u,
                   static_cast<uint32_t>(newParameters.autoDepthStencilFormat),
                   static_cast<uint32_t>(newParameters.presentationInterval)});
  // A zero size is refused before anything is taken from the state or the queue, so it uses up no
  // planned answer and does not make the device lost.
  if (newParameters.backBufferWidth == 0 || newParameters.backBufferHeight == 0) {
    return Render_Result::Invalid_Call;
  }
  Render_Result result = state.Take_Reset();
  // The queue is asked only once the state lets the reset through; until then its answers stay for
  // later calls.
  if (result == Render_Result::Ok) {
    result = Pop_Or_Ok(settings.resetResults);
  }
  if (result != Render_Result::Ok) {
    // A refused reset leaves the device lost until one succeeds.
    if (!state.Is_Lost()) {
      // Passes 0 as the number of refused resets, while a loss already under way is left as it is.
      state.Lose(0);
    }
    return result;
  }
  // Reached only on success, so a refused reset keeps the former parameters.
  parameters = newParameters;
  state.Reset(parameters.backBufferWidth, parameters.backBufferHeight);
  return Render_Result::Ok;
}

void Recording_Device::Simulate_Device_Loss(const uint32_t refusedResets) {
  Record("Simulate_Device_Loss", {refusedResets});
  state.Lose(refusedResets);
}

Render_Result Recording_Device::Begin_Scene() {
  Record("Begin_Scene", {});
  return state.Begin_Scene();
}

Render_Result Recording_Device::End_Scene() {
  Record("End_Scene", {});
  return state.End_Scene();
}

Render_Result Recording_Device::Present() {
  Record("Present", {});
  // A lost device presents nothing, so presentCount counts only the accepted calls.
  if (state.Is_Lost()) {
    return Render_Result::Device_Lost;
  }
  ++presentCount;
  return Render_Result::Ok;
}

Render_Result Recording_Device::Clear(const uint32_t flags, const uint32_t colour, const float z,
                                      const uint32_t stencil) {
  Record("Clear", {flags, colour, Bits(z), stencil});
  return state.Is_Lost() ? Render_Result::Device_Lost : Render_Result::Ok;
}

Render_Result Recording_Device::Set_Viewport(const Viewport &viewport) {
  Record("Set_Viewport",
         {viewport.x, viewport.y, viewport.width, viewport.height, Bits(viewport.minZ),
          Bits(viewport.maxZ)});
  // A refused viewport leaves the former one in place.
  const Render_Result result = state.Check_Viewport(viewport);
  if (result == Render_Result::Ok) {
    state.viewport = viewport;
  }
  return result;
}

Render_Result Recording_Device::Set_Render_State(const Render_State renderState,
                                                 const uint32_t value) {
  Record("Set_Render_State", {static_cast<uint32_t>(renderState), value});
  // Count and the values above it name no state, so they are turned away before the lookup; the
  // getter answers 0 for them.
  if (renderState >= Render_State::Count) {
    return Render_Result::Invalid_Call;
  }
  state.Render(renderState) = value;
  return Render_Result::Ok;
}

uint32_t Recording_Device::Get_Render_State(const Render_State renderState) const {
  return renderState < Render_State::Count ? state.Render(renderState) : 0;
}

Render_Result Recording_Device::Set_Texture_Stage_State(const uint32_t stage,
                                                        const Texture_Stage_State stageState,
                                                        const uint32_t value) {
  Record("Set_Texture_Stage_State", {stage, static_cast<uint32_t>(stageState), value});
  return state.Set_Stage_State(stage, stageState, value);
}

uint32_t Recording_Device::Get_Texture_Stage_State(const uint32_t stage,
                                                   const Texture_Stage_State stageState) const {
  return state.Get_Stage_State(stage, stageState);
}

Render_Result Recording_Device::Set_Texture(const uint32_t stage, const Render_Texture *texture) {
  Record("Set_Texture", {stage, Id_Of(texture)});
  if (stage >= MAX_TEXTURE_STAGES) {
    return Render_Result::Invalid_Call;
  }
  // Null is stored like any other texture, and stands in the log as 0.
  state.textures[stage] = texture;
  return Render_Result::Ok;
}

Render_Result Recording_Device::Create_Texture(const uint32_t width, const uint32_t height,
                                               const uint32_t levels, const uint32_t usage,
                                               const Surface_Format format,
                                               const Memory_Pool pool,
                                               std::unique_ptr<Render_Texture> &out) {
  Record("Create_Texture", {width, height, levels, usage, static_cast<uint32_t>(format),
                            static_cast<uint32_t>(pool)});
  out.reset();
  // The size limits come from the settings' caps, so changing those changes what is accepted. A
  // format needs either a pixel size or to be a compressed one.
  if (width == 0 || height == 0 || width > settings.caps.maxTextureWidth ||
      height > settings.caps.maxTextureHeight ||
      (Bits_Per_Pixel(format) == 0 && !Is_Compressed(format))) {
    return Render_Result::Invalid_Call;
  }
  // Taken after the argument checks, so an invalid call does not use up a queued answer.
  const Render_Result result = Pop_Or_Ok(settings.textureResults);
  if (result != Render_Result::Ok) {
    return result;
  }
  // Counts the levels down to a longer side of 1: 256 by 64 takes eight halvings of 256, which
  // makes 9 levels. Asking for 0 or 12 levels then gives 9, and asking for 3 gives 3.
  uint32_t fullChain = 1;
  for (uint32_t side = width > height ? width : height; side > 1; side >>= 1) {
    ++fullChain;
  }
  const uint32_t levelCount = levels == 0 || levels > fullChain ? fullChain : levels;
  out = std::make_unique<Recording_Texture>(log, width, height, levelCount, format);
  return Render_Result::Ok;
}

Render_Result Recording_Device::Create_Vertex_Buffer(const uint32_t length, const uint32_t usage,
                                                     const uint32_t fvf, const Memory_Pool pool,
                                                     std::unique_ptr<Render_Buffer> &out) {
  Record("Create_Vertex_Buffer", {length, usage, fvf, static_cast<uint32_t>(pool)});
  // Emptied before the checks, so a refused call leaves null behind. A Recording_Buffer held there
  // is destroyed now, which puts its Buffer.Release entry after the creation entry.
  out.reset();
  // An fvf of 0 is accepted as a buffer without a stated vertex format; any other must have a
  // stride.
  if (length == 0 || (fvf != 0 && Fvf_Stride(fvf) == 0)) {
    return Render_Result::Invalid_Call;
  }
  out = std::make_unique<Recording_Buffer>(log, Render_Buffer::Kind::Vertices, length, usage,
                                           pool, fvf);
  return Render_Result::Ok;
}

Render_Result Recording_Device::Create_Index_Buffer(const uint32_t length, const uint32_t usage,
                                                    const Surface_Format format,
                                                    const Memory_Pool pool,
                                                    std::unique_ptr<Render_Buffer> &out) {
  Record("Create_Index_Buffer",
         {length, usage, static_cast<uint32_t>(format), static_cast<uint32_t>(pool)});
  out.reset();
  // Draw_Indexed_Primitive copies two bytes per index, which relies on no other index format
  // getting through here.
  if (length == 0 || format != Surface_Format::Index16) {
    return Render_Result::Invalid_Call;
  }
  out = std::make_unique<Recording_Buffer>(log, Render_Buffer::Kind::Indices, length, usage, pool,
                                           0);
  return Render_Result::Ok;
}

// The setting as it stands: creating textures does not lower it.
uint32_t Recording_Device::Available_Texture_Memory() const {
  return settings.availableTextureMemory;
}

Render_Result Recording_Device::Get_Device_Caps(Device_Caps &out) const {
  out = settings.caps;
  return Render_Result::Ok;
}

// An accepted code stays in the state, and both draws log it as their last argument.
Render_Result Recording_Device::Set_Vertex_Shader(const uint32_t fvf) {
  Record("Set_Vertex_Shader", {fvf});
  const Render_Result result = state.Check_Vertex_Shader(fvf);
  if (result == Render_Result::Ok) {
    state.fvf = fvf;
  }
  return result;
}

Render_Result Recording_Device::Set_Stream_Source(const uint32_t stream,
                                                  const Render_Buffer *vertices,
                                                  const uint32_t stride) {
  Record("Set_Stream_Source", {stream, Id_Of(vertices), stride});
  const Render_Result result = state.Check_Stream_Source(stream, vertices, stride);
  // Buffer and stride change together or not at all, so a refused call cannot pair the old buffer
  // with a new stride.
  if (result == Render_Result::Ok) {
    state.stream = vertices;
    state.streamStride = stride;
  }
  return result;
}

Render_Result Recording_Device::Set_Indices(const Render_Buffer *indices,
                                            const uint32_t baseVertex) {
  Record("Set_Indices", {Id_Of(indices), baseVertex});
  const Render_Result result = state.Check_Indices(indices);
  if (result == Render_Result::Ok) {
    state.indices = indices;
    state.baseVertex = baseVertex;
  }
  return result;
}

Render_Result Recording_Device::Draw_Primitive_Up(const Primitive_Type type,
                                                  const uint32_t primitiveCount,
                                                  const std::span<const uint8_t> vertices,
                                                  const uint32_t stride) {
  const Render_Result result = state.Check_Up_Draw(type, primitiveCount, vertices, stride);
  // The reference points into the log's vector and holds only until the next Add, so nothing else
  // may be logged before the copy is done.
  Recorded_Call &call =
      log->Add("Draw_Primitive_Up", {static_cast<uint32_t>(type), primitiveCount, stride, state.fvf});
  if (result == Render_Result::Ok) {
    // Copies just the bytes the draw uses: if 2 primitives need 6 vertices of 32 bytes, that is
    // 192 bytes, however long the span is.
    const size_t used = static_cast<size_t>(Vertices_For_Primitives(type, primitiveCount) * stride);
    log->Take_Buffers(call);
    call.data.assign(vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(used));
  }
  return result;
}

Render_Result Recording_Device::Draw_Indexed_Primitive(const Primitive_Type type,
                                                       const uint32_t minIndex,
                                                       const uint32_t vertexCount,
                                                       const uint32_t startIndex,
                                                       const uint32_t primitiveCount) {
  // The check has to come first: the copying below uses the state's stream and indices without
  // testing them, and relies on the ranges lying inside both buffers.
  const Render_Result result =
      state.Check_Indexed_Draw(type, minIndex, vertexCount, startIndex, primitiveCount);
  Recorded_Call &call = log->Add("Draw_Indexed_Primitive", {static_cast<uint32_t>(type), minIndex, vertexCount,
                                                             startIndex, primitiveCount, state.fvf});
  if (result == Render_Result::Ok) {
    log->Take_Buffers(call);
    // The vertices of the range, from the base vertex on, and the indices
    // as drawn.
    const std::span<const uint8_t> stream = state.stream->Bytes();
    // With base vertex 100, minIndex 4 and a stride of 32, the copy starts at byte 3328; 10
    // vertices make it 320 bytes long. Widening to size_t before multiplying avoids 32-bit
    // overflow where size_t is larger.
    const size_t first = (size_t{state.baseVertex} + minIndex) * state.streamStride;
    const size_t bytes = size_t{vertexCount} * state.streamStride;
    call.data.assign(stream.begin() + static_cast<std::ptrdiff_t>(first),
                     stream.begin() + static_cast<std::ptrdiff_t>(first + bytes));
    const std::span<const uint8_t> indexBytes = state.indices->Bytes();
    const size_t count = static_cast<size_t>(Vertices_For_Primitives(type, primitiveCount));
    // The range was checked against the buffer above; the buffer holds
    // little-endian 16-bit indices, as this machine does.
    static_assert(std::endian::native == std::endian::little);
    // Start index 6 and 12 indices select 24 bytes from byte 12 on. The values are copied
    // unchanged, so an index i refers to vertex i - minIndex of call.data.
    const std::span<const uint8_t> drawn = indexBytes.subspan(size_t{startIndex} * 2, count * 2);
    call.indices.resize(count);
    std::memcpy(call.indices.data(), drawn.data(), drawn.size());
  }
  return result;
}

Render_Result Recording_Device::Set_Gamma_Ramp(const Gamma_Calibration calibration,
                                               const Gamma_Ramp &ramp) {
  // Three red entries stand for the ramp in the log; the whole of it is kept for Last_Gamma_Ramp.
  Record("Set_Gamma_Ramp", {static_cast<uint32_t>(calibration), ramp.red[0], ramp.red[128],
                            ramp.red[255]});
  gammaRamp = ramp;
  return Render_Result::Ok;
}

Render_Result Recording_Device::Read_Pixels(const Pixel_Rect &, Rgba_Image &) const {
  // Nothing is drawn, so there is nothing to read.
  return Render_Result::Not_Available;
}

}  // namespace platform
