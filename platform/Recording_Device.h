#pragma once

#include "platform/Device_State.h"
#include "platform/Render_Device.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>

namespace platform {

class Recording_Log;

// How a recording device answers; tests set it on the Recording_System
// before the device is made, or on the device itself afterwards.
struct Recording_Device_Settings {
  Device_Caps caps;
  uint32_t availableTextureMemory = 64u << 20;
  // Answers of the next Reset calls once a loss lets them through (Ok when
  // none is left), e.g. Out_Of_Video_Memory.
  std::deque<Render_Result> resetResults;
  // Answers of the next Create_Texture calls (Ok when none is left).
  std::deque<Render_Result> textureResults;
};

// A device that draws nothing: it checks every call as the device on
// OpenGL does, keeps the states, and writes each call with its arguments
// to the log. The engine's windowless device for tools, tests and servers.
class Recording_Device : public Render_Device {
 public:
  Recording_Device(std::shared_ptr<Recording_Log> log, Recording_Device_Settings settings,
                   const Present_Parameters &parameters);
  ~Recording_Device() override;
  Recording_Device(const Recording_Device &) = delete;
  Recording_Device &operator=(const Recording_Device &) = delete;

  Recording_Device_Settings &Settings() { return settings; }
  const Present_Parameters &Parameters() const { return parameters; }
  uint32_t Present_Count() const { return presentCount; }
  const Gamma_Ramp &Last_Gamma_Ramp() const { return gammaRamp; }

  Render_Result Test_Cooperative_Level() override;
  Render_Result Reset(const Present_Parameters &parameters) override;
  void Simulate_Device_Loss(uint32_t refusedResets) override;
  Render_Result Begin_Scene() override;
  Render_Result End_Scene() override;
  Render_Result Present() override;
  Render_Result Clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil) override;
  Render_Result Set_Viewport(const Viewport &viewport) override;
  Viewport Get_Viewport() const override { return state.viewport; }
  Render_Result Set_Render_State(Render_State renderState, uint32_t value) override;
  uint32_t Get_Render_State(Render_State renderState) const override;
  Render_Result Set_Texture_Stage_State(uint32_t stage, Texture_Stage_State stageState,
                                        uint32_t value) override;
  uint32_t Get_Texture_Stage_State(uint32_t stage, Texture_Stage_State stageState) const override;
  Render_Result Set_Texture(uint32_t stage, const Render_Texture *texture) override;
  Render_Result Create_Texture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                               Surface_Format format, Memory_Pool pool,
                               std::unique_ptr<Render_Texture> &out) override;
  Render_Result Create_Vertex_Buffer(uint32_t length, uint32_t usage, uint32_t fvf,
                                     Memory_Pool pool, std::unique_ptr<Render_Buffer> &out) override;
  Render_Result Create_Index_Buffer(uint32_t length, uint32_t usage, Surface_Format format,
                                    Memory_Pool pool, std::unique_ptr<Render_Buffer> &out) override;
  uint32_t Available_Texture_Memory() const override;
  Render_Result Get_Device_Caps(Device_Caps &out) const override;
  Render_Result Set_Vertex_Shader(uint32_t fvf) override;
  Render_Result Set_Stream_Source(uint32_t stream, const Render_Buffer *vertices,
                                  uint32_t stride) override;
  Render_Result Set_Indices(const Render_Buffer *indices, uint32_t baseVertex) override;
  Render_Result Draw_Primitive_Up(Primitive_Type type, uint32_t primitiveCount,
                                  std::span<const uint8_t> vertices, uint32_t stride) override;
  Render_Result Draw_Indexed_Primitive(Primitive_Type type, uint32_t minIndex,
                                       uint32_t vertexCount, uint32_t startIndex,
                                       uint32_t primitiveCount) override;
  Render_Result Set_Gamma_Ramp(Gamma_Calibration calibration, const Gamma_Ramp &ramp) override;
  Render_Result Read_Pixels(const Pixel_Rect &rect, Rgba_Image &out) const override;

 private:
  void Record(const char *name, std::initializer_list<uint32_t> args) const;

  const std::shared_ptr<Recording_Log> log;
  Recording_Device_Settings settings;
  Present_Parameters parameters;
  Device_State state;
  uint32_t presentCount = 0;
  Gamma_Ramp gammaRamp;
};

}  // namespace platform
