#pragma once

#include "platform/Gl_Texture.h"
#include "platform/Gl_Types.h"

#include <array>
#include <cstdint>
#include <memory>

namespace platform {

class Window;

// The drawing device on the window's OpenGL context, in the shape the
// engine's driver works with: states set one by one, geometry already in
// screen space, scenes bracketed by Begin_Scene and End_Scene, and a device
// that can be lost and must then be reset before it draws again.
class Gl_Device {
 public:
  // One adapter: the primary display. The video system is started for the
  // call when no window holds it yet.
  static uint32_t Adapter_Count();
  static bool Adapter_Identifier(uint32_t adapter, Gl_Adapter_Identifier &out);
  static uint32_t Adapter_Mode_Count(uint32_t adapter);
  static bool Enum_Adapter_Mode(uint32_t adapter, uint32_t index, Gl_Display_Mode &out);
  static bool Adapter_Display_Mode(uint32_t adapter, Gl_Display_Mode &out);

  // Draws into the window's back buffer of the given size. The window must
  // outlive the device and every texture made by it.
  Gl_Device(Window &window, uint32_t backBufferWidth, uint32_t backBufferHeight);
  Gl_Device(const Gl_Device &) = delete;
  Gl_Device &operator=(const Gl_Device &) = delete;

  Gl_Result Creation_Result() const { return creationResult; }
  const Gl_Caps &Caps() const { return caps; }
  bool Check_Texture_Format(Gl_Format format) const;

  // Device loss. Simulate_Device_Loss loses the device at once; Reset then
  // answers Device_Lost the given number of times before it succeeds, as a
  // device does while another program holds the screen.
  void Simulate_Device_Loss(uint32_t refusedResets);
  Gl_Result Test_Cooperative_Level() const;
  // Takes the new back-buffer size; every render state returns to its
  // default and the viewport to the whole back buffer. Textures survive.
  Gl_Result Reset(uint32_t backBufferWidth, uint32_t backBufferHeight);

  Gl_Result Begin_Scene();
  Gl_Result End_Scene();
  Gl_Result Present();
  // Clears the viewport's rectangle.
  Gl_Result Clear(bool target, bool zBuffer, uint32_t colour, float z);
  Gl_Result Set_Viewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float minZ,
                         float maxZ);

  void Set_Render_State(Gl_Render_State state, uint32_t value);
  uint32_t Get_Render_State(Gl_Render_State state) const;
  static uint32_t Default_Render_State(Gl_Render_State state);

  // Levels 0 means the whole chain down to 1 x 1. Null when the size or
  // format cannot be made.
  std::unique_ptr<Gl_Texture> Create_Texture(uint32_t width, uint32_t height, uint32_t levels,
                                             Gl_Format format, Gl_Result &result);
  // The texture the stage samples, or none; the texture must stay alive
  // while it is set.
  Gl_Result Set_Texture(uint32_t stage, const Gl_Texture *texture);

  // Draws primitiveCount primitives from the vertices; Invalid_Call, and
  // nothing drawn, outside a scene or when the vertices are too few.
  Gl_Result Draw_Primitive_Up(Gl_Primitive type, uint32_t primitiveCount,
                              const Gl_Screen_Vertex *vertices, uint32_t vertexCount);

  // Copies a rectangle of the back buffer, rows from the top.
  bool Read_Pixels(uint32_t x, uint32_t y, uint32_t width, uint32_t height, Gl_Image &out) const;

  bool Set_Gamma_Ramp(const uint16_t red[256], const uint16_t green[256], const uint16_t blue[256]);

  uint32_t Back_Buffer_Width() const { return backBufferWidth; }
  uint32_t Back_Buffer_Height() const { return backBufferHeight; }

 private:
  void Read_Caps();
  void Apply_Default_States();
  void Apply_Render_State(Gl_Render_State state, uint32_t value) const;
  void Apply_Screen_Projection() const;
  void Apply_Texture_Stage() const;

  // One texture stage, modulated by the vertex colour.
  static constexpr uint32_t stageCount = 1;
  static constexpr size_t renderStateCount = static_cast<size_t>(Gl_Render_State::Count);

  Window &window;
  Gl_Result creationResult = Gl_Result::Not_Available;
  Gl_Caps caps;
  uint32_t backBufferWidth = 0;
  uint32_t backBufferHeight = 0;
  bool lost = false;
  uint32_t refusedResets = 0;
  bool inScene = false;
  uint32_t viewportX = 0;
  uint32_t viewportY = 0;
  uint32_t viewportWidth = 0;
  uint32_t viewportHeight = 0;
  std::array<uint32_t, renderStateCount> renderStates{};
  std::array<const Gl_Texture *, stageCount> textures{};
};

}  // namespace platform
