/*
 * Carries the player's display choices between the engine options and a plain value that can be
 * copied, compared and costed. Read_From_Options packs the on/off options into optionBits and
 * copies sizes and names; Apply_To_Options goes the other way, so an option added to one needs its
 * counterpart in the other. Capabilities and modes take no part in that exchange, but Equals does
 * compare them. The memory functions all rest on Memory_Estimate, which works from the chosen
 * settings and not from the device.
 */
#include "v/Rasteriser/DirectX_8/Graphics_settings.h"

#include "v/Rasteriser/DirectX_8/Engine_options.h"

#include <algorithm>

namespace {

uint32_t Bit_If(const bool on, const uint32_t bit) { return on ? bit : 0u; }

int32_t Flag(const uint32_t bits, const uint32_t bit) { return (bits & bit) != 0 ? 1 : 0; }

// Options hold signed values; settings keep the unsigned ones the options
// allow, so anything negative is taken as 0.
uint32_t Unsigned_Option(const int32_t value) { return value > 0 ? static_cast<uint32_t>(value) : 0u; }

// Values too large for a signed option stop at the maximum instead of turning negative: 3000000000
// becomes 2147483647.
int32_t Signed_Setting(const uint32_t value) {
  return value > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(value);
}

}  // namespace

Graphics_settings::Graphics_settings(const Engine_options &options) { Read_From_Options(options); }

void Graphics_settings::Read_From_Options(const Engine_options &options) {
  // The 32-bit texture bit is the reverse of its option, which asks for conversion to 16 bits, so
  // it is set when that option is 0. The water detail level is kept only as zero or not zero.
  optionBits = Bit_If(options.enable_bump_maps.Get() != 0, BUMP_MAPS) |
               Bit_If(options.enable_dynamic_shadows.Get() != 0, DYNAMIC_SHADOWS) |
               Bit_If(options.enable_static_shadows.Get() != 0, STATIC_SHADOWS) |
               Bit_If(options.water_detail_level.Get() != 0, WATER_DETAIL) |
               Bit_If(options.convert_32_bit_textures_to_16_bit.Get() == 0, TEXTURES_32_BIT) |
               Bit_If(options.enable_texture_compression.Get() != 0, TEXTURE_COMPRESSION) |
               Bit_If(options.enable_tile_augmentation.Get() != 0, TILE_AUGMENTATION) |
               Bit_If(options.vsync.Get() != 0, VSYNC) |
               Bit_If(options.enable_high_quality_animations_v2.Get() != 0, HIGH_QUALITY_ANIMATIONS);
  width = Unsigned_Option(options.default_screen_width.Get());
  height = Unsigned_Option(options.default_screen_height.Get());
  // Only the value 1 selects 32 bits; anything else gives 16.
  bitsPerPixel = options.thirty_two_bit_in_fullscreen.Get() == 1 ? 32u : 16u;
  textureExponent = Unsigned_Option(options.max_square_texture_size.Get());
  Read_Device_Names(options);
}

// The names cross over: the adapter comes from prefered_device and the device from
// prefered_driver. Apply_To_Options uses the same pairing.
void Graphics_settings::Read_Device_Names(const Engine_options &options) {
  preferredAdapter = options.prefered_device.Get();
  preferredDevice = options.prefered_driver.Get();
}

void Graphics_settings::Apply_To_Options(Engine_options &options) const {
  options.enable_bump_maps.Set(Flag(optionBits, BUMP_MAPS));
  options.enable_dynamic_shadows.Set(Flag(optionBits, DYNAMIC_SHADOWS));
  options.enable_static_shadows.Set(Flag(optionBits, STATIC_SHADOWS));
  options.water_detail_level.Set(Flag(optionBits, WATER_DETAIL));
  options.max_square_texture_size.Set(Signed_Setting(textureExponent));
  // Turns the bit back into the option's opposite sense: a set bit writes 0, a clear one writes 1.
  options.convert_32_bit_textures_to_16_bit.Set(1 - Flag(optionBits, TEXTURES_32_BIT));
  options.enable_texture_compression.Set(Flag(optionBits, TEXTURE_COMPRESSION));
  options.enable_tile_augmentation.Set(Flag(optionBits, TILE_AUGMENTATION));
  options.vsync.Set(Flag(optionBits, VSYNC));
  options.enable_high_quality_animations_v2.Set(Flag(optionBits, HIGH_QUALITY_ANIMATIONS));
  options.default_screen_width.Set(Signed_Setting(width));
  options.default_screen_height.Set(Signed_Setting(height));
  options.thirty_two_bit_in_fullscreen.Set(bitsPerPixel == 32 ? 1 : 0);
  options.prefered_device.Set(preferredAdapter);
  options.prefered_driver.Set(preferredDevice);
}

// Modes must match in number and order as well as in content, so the same modes listed differently
// count as a change.
bool Graphics_settings::Equals(const Graphics_settings &other) const {
  return capabilities == other.capabilities && optionBits == other.optionBits && width == other.width &&
         height == other.height && bitsPerPixel == other.bitsPerPixel &&
         preferredAdapter == other.preferredAdapter && preferredDevice == other.preferredDevice &&
         textureExponent == other.textureExponent &&
         std::equal(modes.begin(), modes.end(), other.modes.begin(), other.modes.end(),
                    [](const Display_mode &a, const Display_mode &b) { return a.Equals(b); });
}

uint32_t Graphics_settings::Memory_Estimate() const {
  // Shifting a 32-bit value by 32 or more is undefined, so such an exponent counts as no texture
  // memory.
  const uint32_t side = textureExponent < 32 ? 1u << textureExponent : 0u;
  const uint32_t textureSet = side * side * 120u;
  // Bump maps double the texture set and static shadows add two more. With exponent 8 the side is
  // 256 and a set is 7864320 bytes; both options make 31457280, and dynamic shadows bring it to
  // 31461376 before the display's own share.
  uint32_t estimate = (optionBits & BUMP_MAPS) != 0 ? 2u * textureSet : textureSet;
  if ((optionBits & STATIC_SHADOWS) != 0) {
    estimate += 2u * textureSet;
  }
  if ((optionBits & DYNAMIC_SHADOWS) != 0) {
    estimate += 4096u;
  }
  const Display_mode display = {width, height, bitsPerPixel};
  return estimate + display.Memory_Estimate();
}

bool Graphics_settings::Needs_Less_Memory(const Graphics_settings &other) const {
  return Memory_Estimate() < other.Memory_Estimate();
}

uint32_t Graphics_settings::Memory_Difference(const Graphics_settings &other) const {
  const uint32_t mine = Memory_Estimate();
  const uint32_t theirs = other.Memory_Estimate();
  // The smaller is taken from the larger because an unsigned difference below zero would wrap to a
  // huge number.
  return mine > theirs ? mine - theirs : theirs - mine;
}

bool Graphics_settings::Has_16_Bit_Mode() const {
  // A 15-bit mode counts as 16-bit. With no modes listed, the answer is false here and in
  // Has_32_Bit_Mode.
  return std::any_of(modes.begin(), modes.end(),
                     [](const Display_mode &mode) { return mode.bitsPerPixel == 15 || mode.bitsPerPixel == 16; });
}

bool Graphics_settings::Has_32_Bit_Mode() const {
  // Anything deeper than 16 bits counts, so a 24-bit mode does too.
  return std::any_of(modes.begin(), modes.end(), [](const Display_mode &mode) { return mode.bitsPerPixel > 16; });
}
