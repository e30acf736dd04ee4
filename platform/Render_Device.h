#pragma once

#include "platform/Render_Buffer.h"
#include "platform/Render_Texture.h"
#include "platform/Render_Types.h"

#include <cstdint>
#include <memory>
#include <span>

namespace platform {

// The drawing device the engine's driver works with: states set one by
// one, geometry already in screen space (pre-transformed vertices, the
// device neither transforms, lights nor clips), scenes bracketed by
// Begin_Scene and End_Scene, and a device that can be lost and must then
// be reset before it draws again. Made by a Render_System; textures and
// buffers it makes must be destroyed before it.
class Render_Device {
 public:
  virtual ~Render_Device() = default;

  // --- Loss and reset ---
  // Ok while usable; Device_Lost while lost and not yet resettable;
  // Device_Not_Reset when a Reset may now succeed.
  virtual Render_Result Test_Cooperative_Level() = 0;
  // New presentation parameters; every render and texture-stage state
  // returns to its default, the viewport to the whole back buffer, textures
  // and buffers are unbound. Textures and buffers survive.
  virtual Render_Result Reset(const Present_Parameters &parameters) = 0;
  // Loses the device at once, as when another program takes the screen:
  // Present and drawing answer Device_Lost, and Reset answers Device_Lost
  // refusedResets times before it succeeds.
  virtual void Simulate_Device_Loss(uint32_t refusedResets) = 0;

  // --- Frame ---
  virtual Render_Result Begin_Scene() = 0;
  virtual Render_Result End_Scene() = 0;
  // Shows the back buffer, waiting for the display's refresh when the
  // presentation interval asks for it. Device_Lost when the device is lost.
  virtual Render_Result Present() = 0;
  // Clears the viewport: the colour (0xAARRGGBB) with Clear_Flag::TARGET,
  // the depth with Z_BUFFER, the stencil with STENCIL.
  virtual Render_Result Clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil) = 0;
  virtual Render_Result Set_Viewport(const Viewport &viewport) = 0;
  virtual Viewport Get_Viewport() const = 0;

  // --- States ---
  virtual Render_Result Set_Render_State(Render_State state, uint32_t value) = 0;
  virtual uint32_t Get_Render_State(Render_State state) const = 0;
  // Invalid_Call for a stage at or beyond MAX_TEXTURE_STAGES.
  virtual Render_Result Set_Texture_Stage_State(uint32_t stage, Texture_Stage_State state,
                                                uint32_t value) = 0;
  virtual uint32_t Get_Texture_Stage_State(uint32_t stage, Texture_Stage_State state) const = 0;
  // The texture the stage samples, or none; it stays borrowed while set.
  virtual Render_Result Set_Texture(uint32_t stage, const Render_Texture *texture) = 0;

  // --- Resources ---
  // Levels 0 means the whole chain down to 1 x 1. Out_Of_Video_Memory or
  // Invalid_Call, and no texture, when it cannot be made.
  virtual Render_Result Create_Texture(uint32_t width, uint32_t height, uint32_t levels,
                                       uint32_t usage, Surface_Format format, Memory_Pool pool,
                                       std::unique_ptr<Render_Texture> &out) = 0;
  virtual Render_Result Create_Vertex_Buffer(uint32_t length, uint32_t usage, uint32_t fvf,
                                             Memory_Pool pool,
                                             std::unique_ptr<Render_Buffer> &out) = 0;
  // Only Surface_Format::Index16 indices.
  virtual Render_Result Create_Index_Buffer(uint32_t length, uint32_t usage,
                                            Surface_Format format, Memory_Pool pool,
                                            std::unique_ptr<Render_Buffer> &out) = 0;
  // Bytes of texture memory still free.
  virtual uint32_t Available_Texture_Memory() const = 0;
  virtual Render_Result Get_Device_Caps(Device_Caps &out) const = 0;

  // --- Geometry ---
  // The vertex format of the next draws (one of the Fvf formats).
  virtual Render_Result Set_Vertex_Shader(uint32_t fvf) = 0;
  // Stream 0 only; the buffer stays borrowed while set.
  virtual Render_Result Set_Stream_Source(uint32_t stream, const Render_Buffer *vertices,
                                          uint32_t stride) = 0;
  // Indices count from baseVertex in the stream; the buffer stays borrowed.
  virtual Render_Result Set_Indices(const Render_Buffer *indices, uint32_t baseVertex) = 0;
  // Draws from the given vertices of the current format, stride bytes apart.
  // Invalid_Call, and nothing drawn, outside a scene, with too few
  // vertices, or with a stride other than the format's.
  virtual Render_Result Draw_Primitive_Up(Primitive_Type type, uint32_t primitiveCount,
                                          std::span<const uint8_t> vertices, uint32_t stride) = 0;
  // Draws from the stream and the indices; every index used must lie within
  // [minIndex, minIndex + vertexCount) and within the stream.
  virtual Render_Result Draw_Indexed_Primitive(Primitive_Type type, uint32_t minIndex,
                                               uint32_t vertexCount, uint32_t startIndex,
                                               uint32_t primitiveCount) = 0;

  // --- Display ---
  virtual Render_Result Set_Gamma_Ramp(Gamma_Calibration calibration, const Gamma_Ramp &ramp) = 0;
  // Copies a rectangle of the back buffer, rows from the top.
  virtual Render_Result Read_Pixels(const Pixel_Rect &rect, Rgba_Image &out) const = 0;
};

}  // namespace platform
