#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Values shared by the drawing-device layer (Render_System, Render_Device)
// and its callers. Where the engine's driver stores a state as a plain
// 32-bit number (render-state blocks, vertex formats), the enumerations
// below carry exactly those numbers, so a stored value passes through
// unchanged.

// Results of device calls. A lost device and a lack of video memory are
// distinct from plain refusals because the driver reacts to each.
enum class Render_Result : uint32_t {
  Ok = 0,
  Device_Lost,          // the device is lost; nothing is drawn until Reset
  Device_Not_Reset,     // the loss is over; Reset may now succeed
  Out_Of_Video_Memory,
  Not_Available,        // the format, type or device is not offered
  Invalid_Call,         // bad arguments or a call out of order
  Driver_Internal_Error,
};

// Surface, texture, depth and index formats.
enum class Surface_Format : uint32_t {
  Unknown = 0,
  R8G8B8 = 1,
  A8R8G8B8 = 2,
  X8R8G8B8 = 3,
  R5G6B5 = 4,
  X1R5G5B5 = 5,
  A1R5G5B5 = 6,
  A4R4G4B4 = 7,
  R3G3B2 = 8,
  A8 = 9,
  A8R3G3B2 = 10,
  X4R4G4B4 = 11,
  D16_Lockable = 20,
  D32 = 21,
  D15S1 = 22,
  D24S8 = 23,
  D16 = 24,
  D24X8 = 25,
  D24X4S4 = 26,
  Index16 = 101,
  // Compressed formats by their four-character codes.
  Dxt1 = 0x31545844u,  // "DXT1"
  Dxt2 = 0x32545844u,
  Dxt3 = 0x33545844u,
  Dxt4 = 0x34545844u,
  Dxt5 = 0x35545844u,
};

bool Is_Compressed(Surface_Format format);
bool Is_Depth_Format(Surface_Format format);
// Bits per pixel of a display or texture format; 0 for depth, index,
// compressed and unknown formats.
uint32_t Bits_Per_Pixel(Surface_Format format);

enum class Device_Type : uint32_t { Hal = 1, Reference = 2, Software = 3 };

enum class Resource_Type : uint32_t { Surface = 1, Texture = 3 };

// Usage bits of resources and of format checks.
namespace Usage {
constexpr uint32_t WRITE_ONLY = 0x8;
constexpr uint32_t SOFTWARE_PROCESSING = 0x10;
constexpr uint32_t DO_NOT_CLIP = 0x20;
constexpr uint32_t DYNAMIC = 0x200;
constexpr uint32_t DEPTH_STENCIL = 0x2;
}  // namespace Usage

enum class Memory_Pool : uint32_t { Default = 0, Managed = 1, System_Memory = 2 };

// Lock flags of vertex and index buffers.
namespace Lock {
constexpr uint32_t DISCARD = 0x2000;
constexpr uint32_t NO_SYSLOCK = 0x800;
}  // namespace Lock

// Behaviour flags of device creation.
namespace Create {
constexpr uint32_t SOFTWARE_VERTEX_PROCESSING = 0x20;
}  // namespace Create

// Flexible vertex format: the bits say which fields follow the position, in
// the order position, diffuse, specular, texture coordinate pairs. Only
// pre-transformed positions (x, y, z, 1/w) are drawn by this layer. Colours
// are 32-bit 0xAARRGGBB; the specular alpha is the vertex's fog factor
// (255 no fog, 0 the full fog colour).
namespace Fvf {
constexpr uint32_t XYZRHW = 0x004;
constexpr uint32_t DIFFUSE = 0x040;
constexpr uint32_t SPECULAR = 0x080;
constexpr uint32_t TEX1 = 0x100;
constexpr uint32_t TEX2 = 0x200;
constexpr uint32_t TEX_COUNT_MASK = 0xF00;
constexpr uint32_t TEX_COUNT_SHIFT = 8;
// The formats the engine draws with.
constexpr uint32_t XYZRHW_DIFFUSE = 0x044;                 // 20 bytes
constexpr uint32_t XYZRHW_DIFFUSE_TEX1 = 0x144;            // 28 bytes
constexpr uint32_t XYZRHW_DIFFUSE_SPECULAR = 0x0C4;        // 24 bytes
constexpr uint32_t XYZRHW_DIFFUSE_SPECULAR_TEX1 = 0x1C4;   // 32 bytes
constexpr uint32_t XYZRHW_DIFFUSE_SPECULAR_TEX2 = 0x2C4;   // 40 bytes
}  // namespace Fvf

// Bytes of one vertex of the format; 0 when the format is not one this
// layer draws (no pre-transformed position, bits it does not know, more
// than two coordinate pairs).
uint32_t Fvf_Stride(uint32_t fvf);

enum class Primitive_Type : uint32_t {
  Point_List = 1, Line_List, Line_Strip, Triangle_List, Triangle_Strip, Triangle_Fan
};

// Vertices that primitiveCount primitives of the type use; 0 for an unknown type.
uint64_t Vertices_For_Primitives(Primitive_Type type, uint32_t primitiveCount);

enum class Render_State : uint32_t {
  Z_Enable = 0,            // 0 or 1
  Z_Write_Enable,          // 0 or 1
  Z_Func,                  // Compare
  Alpha_Test_Enable,       // 0 or 1
  Alpha_Ref,               // 0..255
  Alpha_Func,              // Compare
  Alpha_Blend_Enable,      // 0 or 1
  Src_Blend,               // Blend
  Dest_Blend,              // Blend
  Shade_Mode,              // Shade
  Lighting,                // 0 or 1; nothing is lit by the device, kept for the state blocks
  Fog_Enable,              // 0 or 1: fog by the specular alpha of each vertex
  Fog_Colour,              // 0x00RRGGBB
  Specular_Enable,         // 0 or 1: adds the specular colour after the stages
  Cull_Mode,               // Cull
  Fill_Mode,               // Fill
  Edge_Antialias,          // 0 or 1
  Multisample_Antialias,   // 0 or 1
  Clipping,                // 0 or 1; geometry arrives clipped, kept for the state blocks
  Texture_Factor,          // 0xAARRGGBB, the TFACTOR argument
  Count
};

enum class Compare : uint32_t {
  Never = 1, Less, Equal, Less_Equal, Greater, Not_Equal, Greater_Equal, Always
};

enum class Blend : uint32_t {
  Zero = 1, One, Src_Colour, Inv_Src_Colour, Src_Alpha, Inv_Src_Alpha,
  Dest_Alpha, Inv_Dest_Alpha, Dest_Colour, Inv_Dest_Colour
};

enum class Shade : uint32_t { Flat = 1, Gouraud = 2 };

// Which winding is culled; screen y grows downwards.
enum class Cull : uint32_t { None = 1, Clockwise, Counter_Clockwise };

enum class Fill : uint32_t { Point = 1, Wireframe, Solid };

// The device's render state value before anything is set, and after a reset.
uint32_t Default_Render_State(Render_State state);

enum class Texture_Stage_State : uint32_t {
  Colour_Op = 0,     // Texture_Op
  Colour_Arg1,       // Texture_Arg
  Colour_Arg2,
  Alpha_Op,
  Alpha_Arg1,
  Alpha_Arg2,
  Tex_Coord_Index,   // which coordinate pair of the vertex (0 or 1)
  Address_U,         // Texture_Address
  Address_V,
  Address_W,
  Mag_Filter,        // Texture_Filter
  Min_Filter,
  Mip_Filter,
  Count
};

enum class Texture_Op : uint32_t {
  Disable = 1, Select_Arg1 = 2, Select_Arg2 = 3, Modulate = 4, Dot_Product3 = 24
};

// An argument is one of the sources, optionally with the alpha modifier.
namespace Texture_Arg {
constexpr uint32_t DIFFUSE = 0;
constexpr uint32_t CURRENT = 1;
constexpr uint32_t TEXTURE = 2;
constexpr uint32_t TFACTOR = 3;
constexpr uint32_t SPECULAR = 4;
constexpr uint32_t SELECT_MASK = 0x0F;
constexpr uint32_t ALPHA_REPLICATE = 0x20;  // the source's alpha in every channel
}  // namespace Texture_Arg

enum class Texture_Address : uint32_t { Wrap = 1, Mirror = 2, Clamp = 3 };

enum class Texture_Filter : uint32_t { None = 0, Point = 1, Linear = 2, Anisotropic = 3 };

// Stages a device offers at most.
constexpr uint32_t MAX_TEXTURE_STAGES = 8;

uint32_t Default_Texture_Stage_State(uint32_t stage, Texture_Stage_State state);

// Clear flags.
namespace Clear_Flag {
constexpr uint32_t TARGET = 0x1;
constexpr uint32_t Z_BUFFER = 0x2;
constexpr uint32_t STENCIL = 0x4;
}  // namespace Clear_Flag

enum class Swap_Effect : uint32_t { Discard = 1, Flip = 2, Copy = 3 };

enum class Present_Interval : uint32_t { Default = 0, One = 1, Immediate = 0x80000000u };

// Samples per pixel: 0 none, else 2 to 16.
constexpr uint32_t MULTISAMPLE_NONE = 0;

// Gamma ramp flags.
enum class Gamma_Calibration : uint32_t { No_Calibration = 0, Calibrate = 1 };

struct Gamma_Ramp {
  std::array<uint16_t, 256> red{};
  std::array<uint16_t, 256> green{};
  std::array<uint16_t, 256> blue{};
};

struct Display_Mode {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t refreshRate = 0;
  Surface_Format format = Surface_Format::Unknown;

  bool operator==(const Display_Mode &) const = default;
};

struct Adapter_Identifier {
  std::string driver;       // the driver underneath
  std::string description;  // the adapter's name
};

// Capability bits.
namespace Caps2 {
constexpr uint32_t CAN_CALIBRATE_GAMMA = 0x1;
constexpr uint32_t CAN_RENDER_WINDOWED = 0x2;
constexpr uint32_t FULLSCREEN_GAMMA = 0x4;
}  // namespace Caps2

namespace Texture_Op_Caps {
constexpr uint32_t DISABLE = 0x1;
constexpr uint32_t SELECT_ARG1 = 0x2;
constexpr uint32_t SELECT_ARG2 = 0x4;
constexpr uint32_t MODULATE = 0x8;
constexpr uint32_t DOT_PRODUCT3 = 0x10;
}  // namespace Texture_Op_Caps

// Bit of a Blend value in the blend capabilities: 1 << (value - 1).
namespace Blend_Caps {
constexpr uint32_t ZERO = 0x1;
constexpr uint32_t ONE = 0x2;
constexpr uint32_t SRC_COLOUR = 0x4;
constexpr uint32_t INV_SRC_COLOUR = 0x8;
constexpr uint32_t SRC_ALPHA = 0x10;
constexpr uint32_t INV_SRC_ALPHA = 0x20;
constexpr uint32_t DEST_ALPHA = 0x40;
constexpr uint32_t INV_DEST_ALPHA = 0x80;
constexpr uint32_t DEST_COLOUR = 0x100;
constexpr uint32_t INV_DEST_COLOUR = 0x200;
}  // namespace Blend_Caps

namespace Raster_Caps {
constexpr uint32_t ANISOTROPY = 0x1;
constexpr uint32_t FOG_VERTEX = 0x2;
}  // namespace Raster_Caps

struct Device_Caps {
  Device_Type deviceType = Device_Type::Hal;
  uint32_t adapterOrdinal = 0;
  uint32_t caps2 = 0;
  uint32_t rasterCaps = 0;
  uint32_t srcBlendCaps = 0;
  uint32_t destBlendCaps = 0;
  uint32_t textureOpCaps = 0;
  uint32_t maxTextureWidth = 0;
  uint32_t maxTextureHeight = 0;
  uint32_t maxSimultaneousTextures = 0;
  uint32_t maxTextureBlendStages = 0;
  // How far past each viewport edge the device may draw unclipped, in
  // pixels; left and top are zero or negative, right and bottom zero or
  // positive.
  float guardBandLeft = 0.0f;
  float guardBandTop = 0.0f;
  float guardBandRight = 0.0f;
  float guardBandBottom = 0.0f;
};

struct Present_Parameters {
  uint32_t backBufferWidth = 0;
  uint32_t backBufferHeight = 0;
  Surface_Format backBufferFormat = Surface_Format::Unknown;
  uint32_t backBufferCount = 1;
  uint32_t multiSampleType = MULTISAMPLE_NONE;
  Swap_Effect swapEffect = Swap_Effect::Discard;
  bool windowed = true;
  bool enableAutoDepthStencil = false;
  Surface_Format autoDepthStencilFormat = Surface_Format::Unknown;
  uint32_t flags = 0;
  uint32_t fullScreenRefreshRate = 0;
  Present_Interval presentationInterval = Present_Interval::Default;
};

struct Viewport {
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  float minZ = 0.0f;
  float maxZ = 1.0f;
};

// A rectangle of pixels, right and bottom exclusive.
struct Pixel_Rect {
  uint32_t left = 0;
  uint32_t top = 0;
  uint32_t right = 0;
  uint32_t bottom = 0;

  uint32_t Width() const { return right > left ? right - left : 0; }
  uint32_t Height() const { return bottom > top ? bottom - top : 0; }
};

// How a texture load resamples when the source and destination rectangles
// differ in size.
enum class Load_Filter : uint32_t { None = 1, Point = 2, Linear = 3, Box = 5 };

// Pixels in memory, four bytes each in red, green, blue, alpha order, rows
// from the top: what the device reads back from its back buffer.
struct Rgba_Image {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgba;

  bool Is_Consistent() const { return rgba.size() == size_t{width} * height * 4; }
};

}  // namespace platform
