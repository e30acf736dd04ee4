/*
 * Answers questions about formats, vertex layouts, primitive counts and default states by switch
 * and bit arithmetic alone. No function here keeps state or depends on another, so they can be
 * called in any order. Values outside a function's table give false or 0 instead of an error, and
 * callers have to tell that 0 from a real answer.
 */
#include "platform/Render_Types.h"

namespace platform {

bool Is_Compressed(const Surface_Format format) {
  switch (format) {
    case Surface_Format::Dxt1:
    case Surface_Format::Dxt2:
    case Surface_Format::Dxt3:
    case Surface_Format::Dxt4:
    case Surface_Format::Dxt5: return true;
    default: return false;
  }
}

bool Is_Depth_Format(const Surface_Format format) {
  switch (format) {
    case Surface_Format::D16_Lockable:
    case Surface_Format::D32:
    case Surface_Format::D15S1:
    case Surface_Format::D24S8:
    case Surface_Format::D16:
    case Surface_Format::D24X8:
    case Surface_Format::D24X4S4: return true;
    default: return false;
  }
}

// Counts stored bits, unused ones included, so X8R8G8B8 is 32 like A8R8G8B8. A caller must test
// for 0 before using the result as a size or divisor.
uint32_t Bits_Per_Pixel(const Surface_Format format) {
  switch (format) {
    case Surface_Format::A8R8G8B8:
    case Surface_Format::X8R8G8B8: return 32;
    case Surface_Format::R8G8B8: return 24;
    case Surface_Format::R5G6B5:
    case Surface_Format::X1R5G5B5:
    case Surface_Format::A1R5G5B5:
    case Surface_Format::A4R4G4B4:
    case Surface_Format::X4R4G4B4:
    case Surface_Format::A8R3G3B2: return 16;
    case Surface_Format::R3G3B2:
    case Surface_Format::A8: return 8;
    default: return 0;
  }
}

uint32_t Fvf_Stride(const uint32_t fvf) {
  constexpr uint32_t known = Fvf::XYZRHW | Fvf::DIFFUSE | Fvf::SPECULAR | Fvf::TEX_COUNT_MASK;
  const uint32_t pairs = (fvf & Fvf::TEX_COUNT_MASK) >> Fvf::TEX_COUNT_SHIFT;
  // Unknown bits are refused because they could stand for fields whose size would be missing from
  // the stride. The count field can hold up to 15, so 0x344, with three pairs, also gives 0.
  if ((fvf & Fvf::XYZRHW) == 0 || (fvf & ~known) != 0 || pairs > 2) {
    return 0;
  }
  // The position is four 4-byte values. For 0x1C4 the sum is 16 + 4 + 4 + 8 = 32.
  uint32_t stride = 16;
  stride += (fvf & Fvf::DIFFUSE) != 0 ? 4 : 0;
  stride += (fvf & Fvf::SPECULAR) != 0 ? 4 : 0;
  return stride + pairs * 8;
}

uint64_t Vertices_For_Primitives(const Primitive_Type type, const uint32_t primitiveCount) {
  // Widened before the arithmetic: 0x80000000 lines need 0x100000000 vertices, which 32 bits would
  // wrap to 0. Strips and fans share vertices, so 4 triangles take 12 as a list but 6 as a strip.
  const uint64_t n = primitiveCount;
  switch (type) {
    case Primitive_Type::Point_List: return n;
    case Primitive_Type::Line_List: return n * 2;
    case Primitive_Type::Line_Strip: return n + 1;
    case Primitive_Type::Triangle_List: return n * 3;
    case Primitive_Type::Triangle_Strip:
    case Primitive_Type::Triangle_Fan: return n + 2;
  }
  // Reached when a number that is no enumerator was cast to the type.
  return 0;
}

// States whose enumerations start at 1, such as Compare and Blend, need a case here, since 0 is
// none of their values. One and Zero as blend factors make the source replace the destination.
uint32_t Default_Render_State(const Render_State state) {
  switch (state) {
    case Render_State::Z_Enable: return 1;
    case Render_State::Z_Write_Enable: return 1;
    case Render_State::Z_Func: return static_cast<uint32_t>(Compare::Less_Equal);
    case Render_State::Alpha_Func: return static_cast<uint32_t>(Compare::Always);
    case Render_State::Src_Blend: return static_cast<uint32_t>(Blend::One);
    case Render_State::Dest_Blend: return static_cast<uint32_t>(Blend::Zero);
    case Render_State::Shade_Mode: return static_cast<uint32_t>(Shade::Gouraud);
    case Render_State::Lighting: return 1;
    case Render_State::Cull_Mode: return static_cast<uint32_t>(Cull::Counter_Clockwise);
    case Render_State::Fill_Mode: return static_cast<uint32_t>(Fill::Solid);
    case Render_State::Multisample_Antialias: return 1;
    case Render_State::Clipping: return 1;
    case Render_State::Texture_Factor: return 0xFFFFFFFFu;
    // Covers the states that start off or at zero, such as alpha test, blending and fog; a newly
    // added state also lands here unless given a case.
    default: return 0;
  }
}

uint32_t Default_Texture_Stage_State(const uint32_t stage, const Texture_Stage_State state) {
  switch (state) {
    case Texture_Stage_State::Colour_Op:
      // Only stage 0 starts active; later stages stay disabled until both their operations are
      // set.
      return static_cast<uint32_t>(stage == 0 ? Texture_Op::Modulate : Texture_Op::Disable);
    case Texture_Stage_State::Colour_Arg1:
    case Texture_Stage_State::Alpha_Arg1: return Texture_Arg::TEXTURE;
    case Texture_Stage_State::Colour_Arg2:
    case Texture_Stage_State::Alpha_Arg2: return Texture_Arg::CURRENT;
    case Texture_Stage_State::Alpha_Op:
      return static_cast<uint32_t>(stage == 0 ? Texture_Op::Select_Arg1 : Texture_Op::Disable);
    case Texture_Stage_State::Tex_Coord_Index: return stage;
    case Texture_Stage_State::Address_U:
    case Texture_Stage_State::Address_V:
    case Texture_Stage_State::Address_W: return static_cast<uint32_t>(Texture_Address::Wrap);
    case Texture_Stage_State::Mag_Filter:
    case Texture_Stage_State::Min_Filter: return static_cast<uint32_t>(Texture_Filter::Point);
    case Texture_Stage_State::Mip_Filter: return static_cast<uint32_t>(Texture_Filter::None);
    // Named instead of using a default label, so a compiler can warn when a new state has no case.
    case Texture_Stage_State::Count: break;
  }
  return 0;
}

}  // namespace platform
