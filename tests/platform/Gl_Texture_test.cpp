/*
 * Checks that textures take in pixels and show them as their format, filters and addressing
 * demand. Most tests fill a texture, bind it to stage 0, draw it on a quad over a 64 x 64 target
 * and compare regions of the result with colours worked out by hand. The target is first cleared
 * to blue and the texture blended over it, so lost or invented alpha shows up as a wrong colour.
 * Refused loads are judged by their return codes alone, with nothing drawn. Stage and blend
 * settings stay on the device between draws, so the order of calls within a test matters.
 */
#include "Gl_Test_Device.h"

#include <cstring>

namespace gl_texture_test {

namespace {

using namespace platform;

// Positions in this format are already in target pixels, so a quad's corners and the checked
// regions use the same units.
constexpr uint32_t ONE_SET = Fvf::XYZRHW_DIFFUSE_SPECULAR_TEX1;

// Copies the words in host byte order: on a little-endian machine 0xAARRGGBB becomes the bytes B,
// G, R, A, and each pixel takes 4 bytes of pitch.
std::vector<uint8_t> Bytes_Of(const std::vector<uint32_t> &argb) {
  std::vector<uint8_t> bytes(argb.size() * 4);
  std::memcpy(bytes.data(), argb.data(), bytes.size());
  return bytes;
}

class Gl_Texture_Format_Test : public Gl_Test_Device {
 protected:
  // Shows the texture's colour blended by its alpha over blue.
  void Prepare_Show(const Render_Texture &texture) {
    ASSERT_EQ(device->Set_Texture(0, &texture), Render_Result::Ok);
    // Alpha has to come from the texture as well as colour, since the blend factors below weigh by
    // it.
    Set_Stage(0, 2, Texture_Arg::TEXTURE, Texture_Arg::DIFFUSE, 2, Texture_Arg::TEXTURE);
    device->Set_Render_State(Render_State::Alpha_Blend_Enable, 1);
    device->Set_Render_State(Render_State::Src_Blend, static_cast<uint32_t>(Blend::Src_Alpha));
    device->Set_Render_State(Render_State::Dest_Blend,
                             static_cast<uint32_t>(Blend::Inv_Src_Alpha));
    // Clearing before each show makes the blend start from pure blue instead of from what an
    // earlier draw left.
    ASSERT_EQ(device->Clear(Clear_Flag::TARGET | Clear_Flag::Z_BUFFER, 0x000000FFu, 1.0f, 0),
              Render_Result::Ok);
  }

  // Draws the texture over the whole target, coordinates from 0 to uvMax.
  void Draw_Texture(const Render_Texture &texture, const float uvMax = 1.0f) {
    Prepare_Show(texture);
    std::vector<Vertex> quad = Quad(0, 0, SIDE, SIDE, 0xFFFFFFFFu);
    // Quad gives coordinates 0 to 1, so scaling makes them run to uvMax; only the first set
    // matters, as the format carries just one.
    for (Vertex &v : quad) {
      v.u0 *= uvMax;
      v.v0 *= uvMax;
    }
    Draw(quad, ONE_SET);
  }
};

TEST_F(Gl_Texture_Format_Test, EachFormatShowsWhatWasLoaded) {
  struct Format_Case {
    Surface_Format format;
    Rgb expected;  // of 0x80FF8040 over blue
    // Grows with the step between a format's storable values: about 8 for 5 bits, 17 for 4 bits
    // and 36 for 3 bits.
    int tolerance;
  };
  // Where alpha is kept, 0x80 weighs the texture by 128/255: red 255 gives 128, green 128 gives
  // 64, and blue is 64 * 0.502 + 255 * 0.498 = 159. Formats without alpha show the plain 255, 128,
  // 64.
  const Format_Case cases[] = {
      {Surface_Format::A8R8G8B8, {128, 64, 159}, 2},
      {Surface_Format::X8R8G8B8, {255, 128, 64}, 2},  // no alpha: opaque
      {Surface_Format::R8G8B8, {255, 128, 64}, 2},
      {Surface_Format::R5G6B5, {255, 128, 64}, 8},
      {Surface_Format::X1R5G5B5, {255, 128, 64}, 8},
      {Surface_Format::A1R5G5B5, {255, 128, 64}, 8},  // alpha 128 rounds to 1
      {Surface_Format::A4R4G4B4, {128, 64, 159}, 17},
      {Surface_Format::X4R4G4B4, {255, 128, 64}, 17},
      {Surface_Format::R3G3B2, {255, 128, 64}, 40},
      {Surface_Format::A8, {0, 0, 128}, 2},  // black of that alpha
      {Surface_Format::Dxt1, {255, 128, 64}, 12},
      {Surface_Format::Dxt3, {128, 64, 159}, 12},
      {Surface_Format::Dxt5, {128, 64, 159}, 12},
  };
  for (const Format_Case &c : cases) {
    SCOPED_TRACE(static_cast<uint32_t>(c.format));
    ASSERT_EQ(system->Check_Device_Format(0, Device_Type::Hal, Surface_Format::X8R8G8B8, 0,
                                          Resource_Type::Texture, c.format),
              Render_Result::Ok);
    // One colour throughout, so block compression and rounding are the only sources of error, not
    // the position sampled.
    const auto texture = Make_Texture(c.format, 8, 8, std::vector<uint32_t>(64, 0x80FF8040u));
    ASSERT_TRUE(texture);
    Draw_Texture(*texture);
    Expect_Region(0, 0, SIDE, SIDE, c.expected, c.tolerance);
  }
}

TEST_F(Gl_Texture_Format_Test, AlphaOnlySourcesAndPartialLoadsLandInPlace) {
  const auto texture = Make_Texture(Surface_Format::X8R8G8B8, 4, 4, std::vector<uint32_t>(16, 0xFF00FF00u));
  ASSERT_TRUE(texture);
  // Rows of a wider source: its pixels (1, 1) to (3, 3) go to (2, 2).
  std::vector<uint32_t> source(5 * 4, 0xFF000000u);
  // The rest of the source is black, so a wrong offset or pitch would bring black into the red
  // square.
  source[1 * 5 + 1] = source[1 * 5 + 2] = source[2 * 5 + 1] = source[2 * 5 + 2] = 0xFFFF0000u;
  // Rectangles are left, top, right, bottom, with the last two exclusive. The pitch of 20 is 5
  // pixels of 4 bytes, the full source row and not the 2 pixels copied.
  ASSERT_EQ(texture->Load_From_Memory(0, {2, 2, 4, 4}, Bytes_Of(source), Surface_Format::X8R8G8B8,
                                      20, {1, 1, 3, 3}, Load_Filter::None),
            Render_Result::Ok);
  Draw_Texture(*texture);
  // Each texel covers 16 pixels, so texel (2, 2) starts at pixel 32; one pixel is left out at the
  // border.
  Expect_Region(33, 33, 30, 30, {255, 0, 0});
  Expect_Region(1, 1, 30, 62, {0, 255, 0});

  // One byte of alpha per pixel: white of that alpha.
  const std::vector<uint8_t> alpha(16, 128);
  ASSERT_EQ(texture->Load_From_Memory(0, {0, 0, 4, 4}, alpha, Surface_Format::A8, 4,
                                      {0, 0, 4, 4}, Load_Filter::None),
            Render_Result::Ok);
  Draw_Texture(*texture);
  // Had the alpha of 128 been kept, blue would shine through as about 128, 128, 255.
  Expect_Region(0, 0, SIDE, SIDE, {255, 255, 255});  // the texture has no alpha to keep
}

TEST_F(Gl_Texture_Format_Test, LoadsOutsideTheLevelOrTheSourceAreRefused) {
  std::unique_ptr<Render_Texture> texture;
  // Zero levels asks for the whole chain: 8 x 4, 4 x 2, 2 x 1 and 1 x 1, hence the count of 4.
  ASSERT_EQ(device->Create_Texture(8, 4, 0, 0, Surface_Format::A8R8G8B8, Memory_Pool::Managed,
                                   texture),
            Render_Result::Ok);
  EXPECT_EQ(texture->Level_Count(), 4u);
  const std::vector<uint8_t> bytes(2 * 2 * 4, 0xFF);
  // Level 1 is 4 x 2: (2..4, 0..2) fits, (3..5) does not.
  EXPECT_EQ(texture->Load_From_Memory(1, {2, 0, 4, 2}, bytes, Surface_Format::A8R8G8B8, 8,
                                      {0, 0, 2, 2}, Load_Filter::None),
            Render_Result::Ok);
  EXPECT_EQ(texture->Load_From_Memory(1, {3, 0, 5, 2}, bytes, Surface_Format::A8R8G8B8, 8,
                                      {0, 0, 2, 2}, Load_Filter::None),
            Render_Result::Invalid_Call);
  // Levels count from 0, so 3 is the last one.
  EXPECT_EQ(texture->Load_From_Memory(4, {0, 0, 1, 1}, bytes, Surface_Format::A8R8G8B8, 8,
                                      {0, 0, 1, 1}, Load_Filter::None),
            Render_Result::Invalid_Call);
  // The source rectangle needs every byte up to its last pixel.
  EXPECT_EQ(texture->Load_From_Memory(0, {0, 0, 2, 2}, std::span(bytes).first(bytes.size() - 1),
                                      Surface_Format::A8R8G8B8, 8, {0, 0, 2, 2},
                                      Load_Filter::None),
            Render_Result::Invalid_Call);
  EXPECT_EQ(texture->Load_From_Memory(0, {0, 0, 2, 2}, bytes, Surface_Format::A8R8G8B8, 7,
                                      {0, 0, 2, 2}, Load_Filter::None),
            Render_Result::Invalid_Call);  // a pitch shorter than a row
  // Size is no reason to refuse here: two rows of 2-byte pixels need 8 + 4 = 12 of the 16 bytes.
  // The source format itself is what is turned down.
  EXPECT_EQ(texture->Load_From_Memory(0, {0, 0, 2, 2}, bytes, Surface_Format::R5G6B5, 8,
                                      {0, 0, 2, 2}, Load_Filter::None),
            Render_Result::Invalid_Call);
  EXPECT_EQ(texture->Load_From_Level(1, {0, 0, 4, 2}, 0, {0, 0, 8, 4}, Load_Filter::Box),
            Render_Result::Ok);
  // Level 1 is 2 high, so a bottom edge of 3 lies outside it.
  EXPECT_EQ(texture->Load_From_Level(1, {0, 0, 4, 3}, 0, {0, 0, 8, 4}, Load_Filter::Box),
            Render_Result::Invalid_Call);
  // A level cannot be its own source, even with matching rectangles.
  EXPECT_EQ(texture->Load_From_Level(1, {0, 0, 4, 2}, 1, {0, 0, 4, 2}, Load_Filter::Box),
            Render_Result::Invalid_Call);
}

TEST_F(Gl_Texture_Format_Test, LowerLevelsAreBoxFilteredAndSampledWhenSmall) {
  // Level 0 a fine checker of red and blue; level 1 made from it is purple.
  std::vector<uint32_t> checker(16 * 16);
  for (uint32_t i = 0; i < checker.size(); ++i) {
    checker[i] = ((i % 16) + (i / 16)) % 2 == 0 ? 0xFFFF0000u : 0xFF0000FFu;
  }
  const auto texture = Make_Texture(Surface_Format::X8R8G8B8, 16, 16, checker, 0);
  ASSERT_TRUE(texture);
  // Goes from large to small because each level is made from the one above it, which must be
  // filled already. Level 1 has w = 8 and reads 16 x 16.
  for (uint32_t level = 1; level < texture->Level_Count(); ++level) {
    const uint32_t w = texture->Level_Width(level);
    ASSERT_EQ(texture->Load_From_Level(level, {0, 0, w, w}, level - 1, {0, 0, 2 * w, 2 * w},
                                       Load_Filter::Box),
              Render_Result::Ok);
  }
  Prepare_Show(*texture);
  Set_Stage(0, 2, Texture_Arg::TEXTURE, Texture_Arg::DIFFUSE);
  ASSERT_EQ(device->Set_Texture_Stage_State(0, Texture_Stage_State::Mip_Filter, 1),
            Render_Result::Ok);
  // 16 texels over 8 pixels: level 1.
  Draw(Quad(0, 0, 8, 8, 0xFFFFFFFFu), ONE_SET);
  // Each 2 x 2 box holds two red and two blue texels, averaging 127.5 of each; sampling level 0
  // would give pure red or blue instead.
  Expect_Region(0, 0, 8, 8, {128, 0, 128}, 2);
}

TEST_F(Gl_Texture_Format_Test, FiltersAndAddressingFollowTheStage) {
  // Two texels, black and white, stretched over the target.
  const auto texture = Make_Texture(Surface_Format::X8R8G8B8, 2, 1, {0xFF000000u, 0xFFFFFFFFu});
  ASSERT_TRUE(texture);
  // Point sampling: a hard edge in the middle.
  Draw_Texture(*texture);
  Expect_Region(0, 0, 31, SIDE, {0, 0, 0});
  Expect_Region(33, 0, 31, SIDE, {255, 255, 255});

  // Linear: a ramp between the texel centres.
  ASSERT_EQ(device->Set_Texture_Stage_State(0, Texture_Stage_State::Min_Filter, 2),
            Render_Result::Ok);
  ASSERT_EQ(device->Set_Texture_Stage_State(0, Texture_Stage_State::Mag_Filter, 2),
            Render_Result::Ok);
  // Draws without preparing again: the texture is still bound, and being opaque it covers the
  // previous picture.
  Draw(Quad(0, 0, SIDE, SIDE, 0xFFFFFFFFu), ONE_SET);
  // Texel centres fall at pixels 16 and 48, so the middle is half grey: pixel 31, centred on 31.5,
  // gets 15.5 / 32 of white, about 124.
  Expect_Region(31, 0, 2, SIDE, {128, 128, 128}, 8);

  // Coordinates 0 to 2: wrapping repeats the pair, clamping stretches the
  // last texel.
  ASSERT_EQ(device->Set_Texture_Stage_State(0, Texture_Stage_State::Min_Filter, 1),
            Render_Result::Ok);
  // Back to point sampling, so that the bands below have hard edges.
  ASSERT_EQ(device->Set_Texture_Stage_State(0, Texture_Stage_State::Mag_Filter, 1),
            Render_Result::Ok);
  for (const bool clamp : {false, true}) {
    SCOPED_TRACE(clamp ? "clamp" : "wrap");
    const uint32_t address = clamp ? 3 : 1;
    ASSERT_EQ(device->Set_Texture_Stage_State(0, Texture_Stage_State::Address_U, address),
              Render_Result::Ok);
    // With coordinates up to 2 a texel is 16 pixels wide: black to 16, white to 32, then black
    // again when wrapped or white when clamped. Only U is set, as the texture is one texel high.
    Draw_Texture(*texture, 2.0f);
    Expect_Region(1, 0, 14, SIDE, {0, 0, 0});
    Expect_Region(17, 0, 14, SIDE, {255, 255, 255});
    Expect_Region(33, 0, 14, SIDE, clamp ? Rgb{255, 255, 255} : Rgb{0, 0, 0});
  }
}

}  // namespace

}  // namespace gl_texture_test
