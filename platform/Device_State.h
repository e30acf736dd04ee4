#pragma once

#include "platform/Render_Buffer.h"
#include "platform/Render_Texture.h"
#include "platform/Render_Types.h"

#include <array>
#include <cstdint>
#include <span>

namespace platform {

// What every Render_Device keeps between calls, and the checks of its
// calls, shared by the devices on OpenGL and the recording device so that
// both accept and refuse exactly the same calls.
class Device_State {
 public:
  // Every state to its default, nothing bound, the viewport the whole back
  // buffer.
  void Reset(uint32_t backBufferWidth, uint32_t backBufferHeight);

  // Loss: Device_Lost while refusals remain, then Device_Not_Reset.
  void Lose(uint32_t refusedResets);
  Render_Result Cooperative_Level() const;
  // The answer of a Reset to the loss: Device_Lost for each refusal left
  // (one used up per call), else Ok.
  Render_Result Take_Reset();
  bool Is_Lost() const { return lost; }

  Render_Result Begin_Scene();
  Render_Result End_Scene();
  bool In_Scene() const { return inScene; }

  Render_Result Check_Viewport(const Viewport &viewport) const;
  Render_Result Check_Stage(uint32_t stage, Texture_Stage_State state) const;
  // Stores the value when stage and state exist; reads give 0 for those that
  // do not.
  Render_Result Set_Stage_State(uint32_t stage, Texture_Stage_State state, uint32_t value);
  uint32_t Get_Stage_State(uint32_t stage, Texture_Stage_State state) const;
  Render_Result Check_Vertex_Shader(uint32_t fvf) const;
  Render_Result Check_Stream_Source(uint32_t stream, const Render_Buffer *vertices,
                                    uint32_t stride) const;
  Render_Result Check_Indices(const Render_Buffer *indices) const;
  Render_Result Check_Up_Draw(Primitive_Type type, uint32_t primitiveCount,
                              std::span<const uint8_t> vertices, uint32_t stride) const;
  // Also reads every index used, so that nothing is drawn from outside the
  // stream.
  Render_Result Check_Indexed_Draw(Primitive_Type type, uint32_t minIndex, uint32_t vertexCount,
                                   uint32_t startIndex, uint32_t primitiveCount) const;

  uint32_t &Render(Render_State state) { return renderStates[static_cast<size_t>(state)]; }
  uint32_t Render(Render_State state) const { return renderStates[static_cast<size_t>(state)]; }
  uint32_t &Stage(uint32_t stage, Texture_Stage_State state) {
    return stageStates[stage][static_cast<size_t>(state)];
  }
  uint32_t Stage(uint32_t stage, Texture_Stage_State state) const {
    return stageStates[stage][static_cast<size_t>(state)];
  }

  uint32_t backBufferWidth = 0;
  uint32_t backBufferHeight = 0;
  Viewport viewport;
  std::array<const Render_Texture *, MAX_TEXTURE_STAGES> textures{};
  uint32_t fvf = 0;
  const Render_Buffer *stream = nullptr;
  uint32_t streamStride = 0;
  const Render_Buffer *indices = nullptr;
  uint32_t baseVertex = 0;

 private:
  static constexpr size_t renderStateCount = static_cast<size_t>(Render_State::Count);
  static constexpr size_t stageStateCount = static_cast<size_t>(Texture_Stage_State::Count);

  std::array<uint32_t, renderStateCount> renderStates{};
  std::array<std::array<uint32_t, stageStateCount>, MAX_TEXTURE_STAGES> stageStates{};
  bool lost = false;
  uint32_t refusedResets = 0;
  bool inScene = false;
};

}  // namespace platform
