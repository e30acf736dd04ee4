#pragma once

#include "platform/Device_State.h"
#include "platform/Gl_Back_Buffer.h"
#include "platform/Gl_Program_Cache.h"
#include "platform/Render_Device.h"

#include <cstdint>
#include <memory>

namespace platform {

class Window;

// The drawing device on the window's OpenGL context. It draws into its own
// back buffer of the presentation size and shows it at Present; the
// texture stages run as GLSL programs made per stage set-up. Made by
// Gl_Render_System.
class Gl_Device : public Render_Device {
 public:
  // The window must outlive the device and everything made by it.
  // compression: whether the library takes S3TC-compressed textures.
  Gl_Device(Window &window, const Present_Parameters &parameters, const Device_Caps &caps,
            bool compression);
  ~Gl_Device() override;
  Gl_Device(const Gl_Device &) = delete;
  Gl_Device &operator=(const Gl_Device &) = delete;

  Render_Result Creation_Result() const { return creationResult; }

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
  Render_Result Apply_Parameters(const Present_Parameters &parameters);
  void Apply_Default_States();
  void Apply_Render_State(Render_State renderState, uint32_t value) const;
  void Apply_Viewport() const;
  // Program, uniforms, textures and vertex attributes of the next draw;
  // false when no program can be made for the states.
  bool Prepare_Draw(const uint8_t *vertices, uint32_t stride);

  Window &window;
  const Device_Caps caps;
  const bool compression;
  Render_Result creationResult = Render_Result::Not_Available;
  Present_Parameters parameters;
  Device_State state;
  Gl_Back_Buffer backBuffer;
  std::unique_ptr<Gl_Program_Cache> programs;
  // Sampled by stages without a texture: opaque white.
  uint32_t whiteTexture = 0;
};

}  // namespace platform
