#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Results of device operations, in the shape the driver expects: a lost
// device and a lack of video memory are distinct from plain refusals.
enum class Gl_Result : uint32_t {
  Ok = 0,
  Device_Lost,          // the device is lost; nothing is drawn until Reset
  Device_Not_Reset,     // the loss is over; Reset may now succeed
  Out_Of_Video_Memory,
  Not_Available,
  Invalid_Call,
};

// Surface and texture formats the device layer knows.
enum class Gl_Format : uint32_t {
  Unknown = 0,
  R8G8B8,
  A8R8G8B8,
  X8R8G8B8,
  R5G6B5,
  X1R5G5B5,
  A1R5G5B5,
  A4R4G4B4,
  X4R4G4B4,
  A8,
};

struct Gl_Display_Mode {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t refreshRate = 0;
  Gl_Format format = Gl_Format::Unknown;
};

struct Gl_Adapter_Identifier {
  std::string driver;       // the video driver underneath
  std::string description;  // the display's name
};

struct Gl_Caps {
  uint32_t maxTextureWidth = 0;
  uint32_t maxTextureHeight = 0;
  uint32_t maxSimultaneousTextures = 0;
  bool canRenderWindowed = true;
  bool canCalibrateGamma = false;
};

// Pixels in memory, four bytes each in red, green, blue, alpha order, rows
// from the top. The device layer's own picture type, kept apart from the
// engine's bitmaps.
struct Gl_Image {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgba;

  bool Is_Consistent() const { return rgba.size() == size_t{width} * height * 4; }
};

// Render states the driver sets. Values are those of the matching enums
// below, booleans 0 or 1, colours 0xAARRGGBB, floats by their bit pattern.
enum class Gl_Render_State : uint32_t {
  Z_Enable = 0,
  Z_Write_Enable,
  Z_Func,
  Alpha_Blend_Enable,
  Src_Blend,
  Dest_Blend,
  Alpha_Test_Enable,
  Alpha_Ref,
  Alpha_Func,
  Cull_Mode,
  Fill_Mode,
  Fog_Enable,
  Fog_Colour,
  Fog_Start,
  Fog_End,
  Count
};

enum class Gl_Compare : uint32_t {
  Never = 1, Less, Equal, Less_Equal, Greater, Not_Equal, Greater_Equal, Always
};

enum class Gl_Blend : uint32_t {
  Zero = 1, One, Src_Colour, Inv_Src_Colour, Src_Alpha, Inv_Src_Alpha,
  Dest_Alpha, Inv_Dest_Alpha, Dest_Colour, Inv_Dest_Colour
};

// Which winding is culled; screen y grows downwards.
enum class Gl_Cull : uint32_t { None = 1, Clockwise, Counter_Clockwise };

enum class Gl_Fill : uint32_t { Point = 1, Wireframe, Solid };

enum class Gl_Primitive : uint32_t {
  Point_List = 1, Line_List, Line_Strip, Triangle_List, Triangle_Strip, Triangle_Fan
};

// A vertex already in screen space: x and y in pixels, z in 0..1, and the
// reciprocal of the clip w so that textures stay perspective-correct.
struct Gl_Screen_Vertex {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float rhw = 1.0f;
  uint32_t diffuse = 0xFFFFFFFFu;  // 0xAARRGGBB
  float u = 0.0f;
  float v = 0.0f;
};

}  // namespace platform
