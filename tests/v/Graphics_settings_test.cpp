/*
 * Checks how a block of graphics settings is filled from the engine options, written back to them,
 * compared, costed in memory and applied through a driver. The tests start from settings built on
 * a fresh set of options, change some fields and then look at the options, at a second settings
 * object or at the driver. Option bits, size, depth, texture exponent and names travel through the
 * options, while capabilities and modes live in the settings object alone. The last test needs a
 * display and a recording driver, whose restore result decides whether a change is accepted.
 */
#include "Recording_Rasteriser_driver.h"
#include "Test_services.h"

#include "platform/Registry.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Graphics_settings.h"

#include <gtest/gtest.h>

namespace graphics_settings_test {

namespace {

class Graphics_settings_Test : public testing::Test {
 protected:
  // Declared before the options because they are constructed from it; members are built in
  // declaration order and destroyed in reverse.
  platform::Registry registry;
  Engine_options options{registry};
};

// Capabilities and modes are set by hand because the options do not supply them. Without them a
// comparison would not show whether those two fields are carried along.
Graphics_settings Sample(const Engine_options &options) {
  Graphics_settings settings(options);
  settings.capabilities = Graphics_settings::CAN_DOT3_BUMP_MAP;
  settings.modes = {{640, 480, 16}, {1024, 768, 32}};
  return settings;
}

}  // namespace

TEST_F(Graphics_settings_Test, Default_Options_Give_The_Default_Settings) {
  const Graphics_settings settings(options);
  // The default of this one option is not fixed here: the expected bit follows whatever the option
  // holds, so the mask is 0x16F with it on and 0x6F with it off.
  const uint32_t highQuality = options.enable_high_quality_animations_v2.Get() != 0 ? 0x100u : 0u;
  EXPECT_EQ(0x6Fu | highQuality, settings.optionBits);
  EXPECT_EQ(0u, settings.capabilities);
  EXPECT_EQ(640u, settings.width);
  EXPECT_EQ(480u, settings.height);
  EXPECT_EQ(16u, settings.bitsPerPixel);
  EXPECT_EQ(12u, settings.textureExponent);
  EXPECT_EQ("Accelerator Name", settings.preferredAdapter);
  EXPECT_EQ("HAL", settings.preferredDevice);
  EXPECT_TRUE(settings.modes.empty());
}

TEST_F(Graphics_settings_Test, Applied_Settings_Read_Back_From_The_Options) {
  Graphics_settings changed = Sample(options);
  // Bits left out matter as much as those set: bump maps are absent, so that option must become 0.
  // The texture depth option has the opposite sense, so TEXTURES_32_BIT turns the conversion to 16
  // bits off.
  changed.optionBits = Graphics_settings::TEXTURES_32_BIT | Graphics_settings::VSYNC |
                       Graphics_settings::HIGH_QUALITY_ANIMATIONS | Graphics_settings::WATER_DETAIL;
  changed.width = 1024;
  changed.height = 768;
  changed.bitsPerPixel = 32;
  changed.textureExponent = 8;
  changed.preferredAdapter = "Second Adapter";
  changed.preferredDevice = "REF";
  changed.Apply_To_Options(options);

  EXPECT_EQ(0, options.enable_bump_maps.Get());
  EXPECT_EQ(0, options.convert_32_bit_textures_to_16_bit.Get());
  EXPECT_EQ(1, options.vsync.Get());
  EXPECT_EQ(1, options.water_detail_level.Get());
  EXPECT_EQ(1, options.thirty_two_bit_in_fullscreen.Get());
  EXPECT_EQ(8, options.max_square_texture_size.Get());
  EXPECT_EQ("REF", options.prefered_driver.Get());

  // Reading keeps the capabilities and modes it is not given.
  Graphics_settings reread = Sample(options);
  // Equality also covers the adapter name, which is not checked on its own above, so it has to
  // survive the trip through the options as well.
  reread.Read_From_Options(options);
  EXPECT_TRUE(reread.Equals(changed));

  // The options clamp what they cannot hold.
  changed.width = 100;
  // The exponent 40 comes back as 12 and the width 100 as 640. A depth of 24 is not taken as 32
  // bits, so the fullscreen flag falls back to 0.
  changed.textureExponent = 40;
  changed.bitsPerPixel = 24;
  changed.Apply_To_Options(options);
  EXPECT_EQ(640, options.default_screen_width.Get());
  EXPECT_EQ(12, options.max_square_texture_size.Get());
  EXPECT_EQ(0, options.thirty_two_bit_in_fullscreen.Get());
}

TEST_F(Graphics_settings_Test, Settings_Are_Equal_Only_When_Every_Field_And_Mode_Matches) {
  const Graphics_settings base = Sample(options);
  Graphics_settings copy(options);
  // Built from the options alone, the copy starts with no capabilities and no modes. Assign must
  // bring both over for the comparison to succeed.
  copy.Assign(base);
  EXPECT_TRUE(copy.Equals(base));
  EXPECT_FALSE(copy.Differs(base));

  // Each entry makes one change to a copy of the sample, so a field left out of the comparison
  // shows up under its own name. Flags are flipped with XOR, which alters them whatever they held.
  // The names differ by a trailing space or by case, so the match must be exact, and swapped modes
  // must count as a difference even though the set is the same.
  struct Change {
    const char *what;
    void (*apply)(Graphics_settings &);
  } const changes[] = {
      {"capabilities", [](Graphics_settings &s) { s.capabilities ^= Graphics_settings::CAN_BLEND_INVERSE_SOURCE_ALPHA; }},
      {"an option bit", [](Graphics_settings &s) { s.optionBits ^= Graphics_settings::VSYNC; }},
      {"width", [](Graphics_settings &s) { s.width = 800; }},
      {"bits per pixel", [](Graphics_settings &s) { s.bitsPerPixel = 32; }},
      {"adapter name", [](Graphics_settings &s) { s.preferredAdapter += " "; }},
      {"device name", [](Graphics_settings &s) { s.preferredDevice = "hal"; }},
      {"exponent", [](Graphics_settings &s) { s.textureExponent = 11; }},
      {"one mode fewer", [](Graphics_settings &s) { s.modes.pop_back(); }},
      {"a mode's depth", [](Graphics_settings &s) { s.modes[1].bitsPerPixel = 16; }},
      {"modes in another order", [](Graphics_settings &s) { std::swap(s.modes[0], s.modes[1]); }},
  };
  for (const Change &change : changes) {
    Graphics_settings other(options);
    other.Assign(base);
    change.apply(other);
    // Asked from both sides, because the result must not depend on which object is the argument.
    EXPECT_TRUE(other.Differs(base)) << change.what;
    EXPECT_TRUE(base.Differs(other)) << change.what;
  }
}

// The estimate is a texture part plus a screen part, held in an unsigned 32-bit number. An
// exponent of 0 means a single texel and costs 120 bytes; the screen costs 10 bytes a pixel at 32
// bits (1024 * 768 * 10 = 7,864,320) and 6 at 16 bits. Comparisons work on the wrapped numbers, so
// settings that need more can count as needing less.
TEST_F(Graphics_settings_Test, Memory_Estimates_Wrap_In_32_Bits_And_Compare_Wrapped) {
  Graphics_settings display(options);
  display.optionBits = 0;
  display.textureExponent = 0;
  display.width = 1024;
  display.height = 768;
  display.bitsPerPixel = 32;
  EXPECT_EQ(120u + 7864320u, display.Memory_Estimate());
  display.bitsPerPixel = 16;
  EXPECT_EQ(120u + 1024u * 768u * 6u, display.Memory_Estimate());

  // 4096-texel textures: t = 2,013,265,920. Bump maps alone need 2t; with
  // static shadows 4t, which wraps to less.
  Graphics_settings bump(options);
  // The exponent stays at its default of 12, so t is 4096 * 4096 * 120. Twice that is
  // 4,026,531,840 and still fits; four times is 8,053,063,680, which less 4,294,967,296 leaves
  // 3,758,096,384.
  bump.optionBits = Graphics_settings::BUMP_MAPS;
  Graphics_settings both(options);
  both.optionBits = Graphics_settings::BUMP_MAPS | Graphics_settings::STATIC_SHADOWS;
  const uint32_t screen = 640u * 480u * 6u;
  EXPECT_EQ(4026531840u + screen, bump.Memory_Estimate());
  EXPECT_EQ(3758096384u + screen, both.Memory_Estimate());
  EXPECT_TRUE(both.Needs_Less_Memory(bump));
  EXPECT_FALSE(bump.Needs_Less_Memory(both));
  // The difference is a magnitude: both directions give 268,435,456, and the equal screen parts
  // cancel out.
  EXPECT_EQ(268435456u, both.Memory_Difference(bump));
  EXPECT_EQ(268435456u, bump.Memory_Difference(both));

  Graphics_settings shadows(options);
  shadows.optionBits = Graphics_settings::DYNAMIC_SHADOWS;
  // An exponent of 6 gives 64 * 64 = 4096 texels at 120 bytes, and dynamic shadows add another
  // 4096 here.
  shadows.textureExponent = 6;
  EXPECT_EQ(4096u * 120u + 4096u + screen, shadows.Memory_Estimate());
}

TEST_F(Graphics_settings_Test, Mode_Depths) {
  // Depths are grouped and not matched exactly: 15 counts as 16 bits, 24 counts as 32 bits, and 8
  // belongs to neither group. An empty list has neither.
  struct Case {
    std::vector<Display_mode> modes;
    bool has16, has32;
  } const cases[] = {
      {{}, false, false},
      {{{640, 480, 15}}, true, false},
      {{{640, 480, 16}, {800, 600, 24}}, true, true},
      {{{640, 480, 8}, {800, 600, 32}}, false, true},
  };
  for (const Case &c : cases) {
    Graphics_settings settings(options);
    settings.modes = c.modes;
    EXPECT_EQ(c.has16, settings.Has_16_Bit_Mode()) << c.modes.size();
    EXPECT_EQ(c.has32, settings.Has_32_Bit_Mode()) << c.modes.size();
  }
}

TEST_F(Graphics_settings_Test, Driver_Applies_Settings_Through_The_Device) {
  Test_services services;
  Display_system display{options, services};
  Recording_Rasteriser_driver driver(&display, options, false, 640, 480);
  EXPECT_EQ(640u, driver.Current_Graphics_Settings().width);
  // Given a mode list unlike the sample's, so that the equality after applying proves the whole
  // block was replaced, modes included.
  driver.Current_Graphics_Settings().modes = {{640, 480, 16}};

  Graphics_settings wanted = Sample(options);
  wanted.width = 800;
  wanted.height = 600;
  wanted.optionBits = Graphics_settings::VSYNC;
  ASSERT_TRUE(driver.Apply_Graphics_Settings(wanted));
  // One restore of the device is enough for size and options together.
  EXPECT_EQ(1, driver.restoreCount);
  EXPECT_TRUE(driver.Current_Graphics_Settings().Equals(wanted));
  EXPECT_EQ(800, options.default_screen_width.Get());
  EXPECT_EQ(1, options.vsync.Get());
  EXPECT_EQ(800u, display.Screen_Width());
  EXPECT_EQ(600u, display.Screen_Height());

  // A device that cannot take them: the caller hears of it and the display
  // keeps its size.
  driver.restoreResult = false;
  // The size differs from the one in force, so an unchanged screen width proves that the refused
  // settings did not reach the display.
  wanted.width = 1024;
  wanted.height = 768;
  EXPECT_FALSE(driver.Apply_Graphics_Settings(wanted));
  EXPECT_EQ(800u, display.Screen_Width());
}

}  // namespace graphics_settings_test
