/*
 * Tests what the render system reports and creates: the list of display modes, adapter details and
 * capabilities, format checks, full-screen resets and refused devices. The mode list is tested as
 * a plain function of the display's modes and the desktop mode, without a window. The other tests
 * use the shared fixture, whose system and device already exist when the test body starts, so they
 * can query the system directly and reset the device to other sizes.
 */
#include "Gl_Test_Device.h"

namespace gl_render_system_test {

namespace {

using namespace platform;

using Gl_Render_System_Test = Gl_Test_Device;

constexpr Surface_Format X8 = Surface_Format::X8R8G8B8;
constexpr Surface_Format R5 = Surface_Format::R5G6B5;

// Each 32-bit mode is followed at once by a 16-bit twin of the same size and refresh rate, while a
// mode that is already 16-bit appears once. Three modes in therefore give five out, in the order
// of the display.
TEST(Gl_Render_System_Modes, EachModeIsAlsoListedIn16Bits) {
  const Display_Mode desktop{1280, 1024, 60, X8};
  const std::vector<Display_Mode> listed = Gl_Render_System::Listed_Modes(
      {{800, 600, 75, X8}, {1280, 1024, 60, X8}, {640, 480, 60, R5}}, desktop);
  const std::vector<Display_Mode> expected = {
      {800, 600, 75, X8}, {800, 600, 75, R5}, {1280, 1024, 60, X8},
      {1280, 1024, 60, R5}, {640, 480, 60, R5}};
  EXPECT_EQ(listed, expected);
}

TEST(Gl_Render_System_Modes, DisplaysWithoutModesGetTheCommonSizesUpToTheDesktop) {
  struct Case {
    std::vector<Display_Mode> display;
    Display_Mode desktop;
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
  };
  // Common sizes must fit the desktop in both directions, and the desktop's own size comes last.
  // In the fourth row 800 x 600 fits the width of 800 but not the height of 480, so the list is
  // 640 x 480 and then 800 x 480. In the second row the 0 x 0 mode must not reach the list.
  const Case cases[] = {
      // No modes, or only an empty one, or only the desktop's.
      {{}, {1024, 768, 0, X8}, {{640, 480}, {800, 600}, {1024, 768}}},
      {{{0, 0, 0, X8}}, {1024, 768, 0, X8}, {{640, 480}, {800, 600}, {1024, 768}}},
      {{{900, 700, 60, X8}}, {900, 700, 60, X8}, {{640, 480}, {800, 600}, {900, 700}}},
      {{}, {800, 480, 0, X8}, {{640, 480}, {800, 480}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.desktop.width);
    const std::vector<Display_Mode> listed = Gl_Render_System::Listed_Modes(c.display, c.desktop);
    // Each size takes two neighbouring entries, 32-bit at 2 * i and 16-bit at 2 * i + 1. The size
    // is asserted first because the loop indexes by it.
    ASSERT_EQ(listed.size(), c.sizes.size() * 2);
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      EXPECT_EQ(listed[2 * i].width, c.sizes[i].first);
      EXPECT_EQ(listed[2 * i].height, c.sizes[i].second);
      EXPECT_EQ(listed[2 * i].format, X8);
      EXPECT_EQ(listed[2 * i + 1].format, R5);
    }
  }
}

TEST_F(Gl_Render_System_Test, OneAdapterWithOneHardwareDeviceAndTheDefaultMode) {
  ASSERT_EQ(system->Adapter_Count(), 1u);
  Adapter_Identifier identifier;
  EXPECT_EQ(system->Adapter_Identifier(0, identifier), Render_Result::Ok);
  EXPECT_FALSE(identifier.driver.empty());
  // Adapters count from 0, so 1 is the first that does not exist.
  EXPECT_EQ(system->Adapter_Identifier(1, identifier), Render_Result::Invalid_Call);

  Device_Caps caps;
  ASSERT_EQ(system->Device_Caps_Of(0, Device_Type::Hal, caps), Render_Result::Ok);
  EXPECT_NE(caps.caps2 & Caps2::CAN_RENDER_WINDOWED, 0u);
  EXPECT_NE(caps.textureOpCaps & Texture_Op_Caps::DOT_PRODUCT3, 0u);
  EXPECT_EQ(caps.maxSimultaneousTextures, 2u);
  EXPECT_GE(caps.maxTextureWidth, 256u);
  // The guard band is zero until Set_Guard_Bands is called.
  EXPECT_EQ(caps.guardBandRight, 0.0f);
  EXPECT_EQ(system->Device_Caps_Of(0, Device_Type::Reference, caps), Render_Result::Not_Available);
  // An unknown adapter gives Not_Available here, unlike Adapter_Identifier, which answers
  // Invalid_Call.
  EXPECT_EQ(system->Device_Caps_Of(1, Device_Type::Hal, caps), Render_Result::Not_Available);
  system->Set_Guard_Bands(-100.0f, -50.0f, 100.0f, 50.0f);
  // The caps are a copy filled in by the call, so they have to be fetched again to show the new
  // guard band.
  ASSERT_EQ(system->Device_Caps_Of(0, Device_Type::Hal, caps), Render_Result::Ok);
  EXPECT_EQ(caps.guardBandLeft, -100.0f);
  EXPECT_EQ(caps.guardBandBottom, 50.0f);

  // The game's first choice, 640 x 480 in 16 bits, is there whatever the
  // display (the offscreen one lists no modes).
  const uint32_t count = system->Adapter_Mode_Count(0);
  bool found = false;
  for (uint32_t i = 0; i < count; ++i) {
    Display_Mode mode;
    ASSERT_EQ(system->Enum_Adapter_Mode(0, i, mode), Render_Result::Ok);
    found = found || (mode.width == 640 && mode.height == 480 && mode.format == R5);
  }
  EXPECT_TRUE(found);
  Display_Mode mode;
  // Valid mode numbers end at count - 1. An adapter that does not exist simply has no modes, as
  // the next check shows.
  EXPECT_EQ(system->Enum_Adapter_Mode(0, count, mode), Render_Result::Invalid_Call);
  EXPECT_EQ(system->Adapter_Mode_Count(1), 0u);
  EXPECT_EQ(system->Adapter_Display_Mode(0, mode), Render_Result::Ok);
}

TEST_F(Gl_Render_System_Test, FormatChecksAnswerWhatTheDeviceMakes) {
  struct Case {
    uint32_t usage;
    Resource_Type resource;
    Surface_Format format;
    Render_Result expected;
  };
  // The answer depends on the usage as well as the format: D16 is refused as a texture but
  // accepted as a depth surface.
  const Case cases[] = {
      {0, Resource_Type::Texture, Surface_Format::A8R8G8B8, Render_Result::Ok},
      {0, Resource_Type::Texture, Surface_Format::A8, Render_Result::Ok},
      {0, Resource_Type::Texture, Surface_Format::A8R3G3B2, Render_Result::Not_Available},
      {0, Resource_Type::Texture, Surface_Format::D16, Render_Result::Not_Available},
      {Usage::DEPTH_STENCIL, Resource_Type::Surface, Surface_Format::D16, Render_Result::Ok},
      {Usage::DEPTH_STENCIL, Resource_Type::Surface, Surface_Format::D24X8, Render_Result::Ok},
      {Usage::DEPTH_STENCIL, Resource_Type::Surface, Surface_Format::D32,
       Render_Result::Not_Available},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(static_cast<uint32_t>(c.format));
    EXPECT_EQ(system->Check_Device_Format(0, Device_Type::Hal, X8, c.usage, c.resource, c.format),
              c.expected);
  }
  // Compressed textures exactly when the library takes them.
  const bool s3tc = system->Offers_Compression();
  EXPECT_EQ(system->Check_Device_Format(0, Device_Type::Hal, X8, 0, Resource_Type::Texture,
                                        Surface_Format::Dxt1),
            s3tc ? Render_Result::Ok : Render_Result::Not_Available);
  EXPECT_EQ(system->Check_Depth_Stencil_Match(0, Device_Type::Hal, X8, X8, Surface_Format::D16),
            Render_Result::Ok);
  EXPECT_EQ(system->Check_Depth_Stencil_Match(0, Device_Type::Hal, X8, X8, Surface_Format::D32),
            Render_Result::Not_Available);
  // Zero samples means no multisampling and is accepted, while 1 and 17 are refused. The first
  // element spells out std::pair because the list's type is deduced from it; the braces that
  // follow convert to that type.
  for (const auto &[samples, expected] :
       {std::pair{0u, Render_Result::Ok}, {1u, Render_Result::Not_Available},
        {2u, Render_Result::Ok}, {17u, Render_Result::Not_Available}}) {
    EXPECT_EQ(system->Check_Device_Multi_Sample_Type(0, Device_Type::Hal, X8, true, samples),
              expected)
        << samples;
  }
}

TEST_F(Gl_Render_System_Test, FullScreenShowsTheModesBackBufferOverTheWindow) {
  Present_Parameters parameters = Parameters(640, 480);
  // The window keeps the small size given by the fixture, so the back buffer and the window now
  // differ in size.
  parameters.windowed = false;
  parameters.presentationInterval = Present_Interval::Immediate;
  ASSERT_EQ(device->Reset(parameters), Render_Result::Ok);
  EXPECT_EQ(device->Get_Viewport().width, 640u);
  ASSERT_EQ(device->Clear(Clear_Flag::TARGET, 0x00FF0000u, 1.0f, 0), Render_Result::Ok);
  // This corner ends at (640, 480), far outside a SIDE x SIDE buffer, so it can be read only if
  // the reset really enlarged the back buffer.
  Expect_Region(600, 440, 40, 40, {255, 0, 0});
  EXPECT_EQ(device->Present(), Render_Result::Ok);
  // Going back to a window must work on the same device, including a Present afterwards.
  EXPECT_EQ(device->Reset(Parameters(SIDE, SIDE)), Render_Result::Ok);
  EXPECT_EQ(device->Present(), Render_Result::Ok);
}

TEST_F(Gl_Render_System_Test, DevicesAreMadeOnlyForTheSystemsWindowAndHardware) {
  std::unique_ptr<Render_Device> other;
  Window second("second", 32, 32, false);
  // The system was built on the fixture's window, so a device for another window is refused even
  // though the rest of the request is valid.
  EXPECT_EQ(system->Create_Device(0, Device_Type::Hal, &second, 0, Parameters(32, 32), other),
            Render_Result::Invalid_Call);
  EXPECT_EQ(system->Create_Device(0, Device_Type::Software, nullptr, 0, Parameters(32, 32), other),
            Render_Result::Not_Available);
  // A back buffer of zero width is refused; the device type is the supported one here, so it is
  // not the cause.
  EXPECT_EQ(system->Create_Device(0, Device_Type::Hal, nullptr, 0, Parameters(0, 32), other),
            Render_Result::Invalid_Call);
  // None of the refused calls may leave a device behind in the output pointer.
  EXPECT_FALSE(other);
}

}  // namespace

}  // namespace gl_render_system_test
