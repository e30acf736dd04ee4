#pragma once

#include "v/Rasteriser/DirectX_8/Display_mode.h"

#include <cstdint>
#include <string>
#include <vector>

class Engine_options;

// What the player can change about the display, what the current device can
// do and the device's full-screen modes. The driver keeps one as its current
// settings; the graphics menus work on copies and compare them.
class Graphics_settings {
 public:
  // Capability bits, set by the driver from the device.
  static constexpr uint32_t CAN_DOT3_BUMP_MAP = 0x1;
  static constexpr uint32_t CAN_BLEND_INVERSE_SOURCE_COLOUR = 0x2;
  static constexpr uint32_t CAN_BLEND_INVERSE_SOURCE_ALPHA = 0x4;

  // Option bits.
  static constexpr uint32_t BUMP_MAPS = 0x1;
  static constexpr uint32_t DYNAMIC_SHADOWS = 0x2;
  static constexpr uint32_t STATIC_SHADOWS = 0x4;
  static constexpr uint32_t WATER_DETAIL = 0x8;
  static constexpr uint32_t TEXTURES_32_BIT = 0x10;
  static constexpr uint32_t TEXTURE_COMPRESSION = 0x20;
  static constexpr uint32_t TILE_AUGMENTATION = 0x40;
  static constexpr uint32_t VSYNC = 0x80;
  static constexpr uint32_t HIGH_QUALITY_ANIMATIONS = 0x100;

  // No capabilities and no modes; everything else from the options.
  explicit Graphics_settings(const Engine_options &options);

  // The option bits, screen size and depth, texture exponent and device
  // names; capabilities and modes stay as they are.
  void Read_From_Options(const Engine_options &options);
  void Read_Device_Names(const Engine_options &options);
  // Writes everything but the capabilities and modes through the options'
  // setters, which clamp.
  void Apply_To_Options(Engine_options &options) const;

  void Assign(const Graphics_settings &other) { *this = other; }
  bool Equals(const Graphics_settings &other) const;
  bool Differs(const Graphics_settings &other) const { return !Equals(other); }

  // Rough bytes of video memory the settings need; wraps in 32 bits, and
  // the comparisons below use the wrapped values.
  uint32_t Memory_Estimate() const;
  bool Needs_Less_Memory(const Graphics_settings &other) const;
  uint32_t Memory_Difference(const Graphics_settings &other) const;

  bool Has_16_Bit_Mode() const;
  bool Has_32_Bit_Mode() const;

  uint32_t capabilities = 0;
  uint32_t optionBits = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t bitsPerPixel = 0;
  std::string preferredAdapter;
  std::string preferredDevice;
  uint32_t textureExponent = 0;
  std::vector<Display_mode> modes;
};
