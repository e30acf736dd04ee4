/*
 * Tests how texture stages, alpha test and fog turn vertex colours and texels into a final pixel.
 * Each test uploads tiny textures or none, sets stage and render states, draws a quad over the
 * whole target and compares the result with colours worked out by hand. Device states carry over
 * from one draw to the next within a test, so the loops set again whatever differs between their
 * cases.
 */
#include "Gl_Test_Device.h"

namespace gl_stage_test {

namespace {

using namespace platform;

using Gl_Stage_Test = Gl_Test_Device;

// One coordinate pair makes a 32-byte vertex, two pairs a 40-byte one. The second set is needed as
// soon as stages are to read different coordinates.
constexpr uint32_t ONE_SET = Fvf::XYZRHW_DIFFUSE_SPECULAR_TEX1;
constexpr uint32_t TWO_SETS = Fvf::XYZRHW_DIFFUSE_SPECULAR_TEX2;

constexpr uint32_t DISABLE = 1;
constexpr uint32_t SELECT1 = 2;
constexpr uint32_t SELECT2 = 3;
constexpr uint32_t MODULATE = 4;
constexpr uint32_t DOT3 = 24;
constexpr uint32_t DIFFUSE = Texture_Arg::DIFFUSE;
constexpr uint32_t CURRENT = Texture_Arg::CURRENT;
constexpr uint32_t TEXTURE = Texture_Arg::TEXTURE;
constexpr uint32_t TFACTOR = Texture_Arg::TFACTOR;
constexpr uint32_t SPECULAR = Texture_Arg::SPECULAR;
// A flag that is combined with an argument by OR. It spreads the argument's alpha over red, green
// and blue.
constexpr uint32_t REPLICATE = Texture_Arg::ALPHA_REPLICATE;

// Diffuse (64, 192, 128) of alpha 255 or 128; texture (255, 128, 0) of
// alpha 128; specular (32, 96, 160) without fog; second texture grey 128.
constexpr uint32_t OPAQUE_DIFFUSE = 0xFF40C080u;
constexpr uint32_t HALF_DIFFUSE = 0x8040C080u;
constexpr uint32_t SPECULAR_COLOUR = 0xFF2060A0u;

// One row of the table below. The six numbers of stage0 go to Set_Stage in the same order, so
// their order must match its parameters.
struct Stage_Case {
  const char *name;
  std::array<uint32_t, 6> stage0;  // colour op, arg1, arg2, alpha op, arg1, arg2
  uint32_t stage1Op;               // stage 1: op of CURRENT and TEXTURE, or DISABLE
  uint32_t diffuse;
  bool specularAdded;
  Gl_Test_Device::Rgb expected;  // drawn with source alpha over black
};

TEST_F(Gl_Stage_Test, EachOperationAndArgumentGivesItsColour) {
  // An alpha op of DISABLE leaves the diffuse alpha in place, so the first case shows full texture
  // colour although the texel alpha is 128. Modulate gives 255 * 64 / 255 = 64 and 128 * 192 / 255
  // = 96. A disabled stage 0 also ends the chain: stage 1 asks for MODULATE with grey, yet the
  // diffuse colour comes out unhalved. Specular is added at the end and clamped: 64 + 32 = 96, but
  // 192 + 96 = 288 becomes 255.
  const Stage_Case cases[] = {
      {"texture", {SELECT1, TEXTURE, DIFFUSE, DISABLE, 0, 0}, DISABLE, OPAQUE_DIFFUSE, false,
       {255, 128, 0}},
      {"second argument", {SELECT2, TEXTURE, DIFFUSE, DISABLE, 0, 0}, DISABLE, OPAQUE_DIFFUSE,
       false, {64, 192, 128}},
      {"modulate", {MODULATE, TEXTURE, DIFFUSE, DISABLE, 0, 0}, DISABLE, OPAQUE_DIFFUSE, false,
       {64, 96, 0}},
      {"texture factor is white", {SELECT1, TFACTOR, DIFFUSE, DISABLE, 0, 0}, DISABLE,
       OPAQUE_DIFFUSE, false, {255, 255, 255}},
      {"specular", {SELECT1, SPECULAR, DIFFUSE, DISABLE, 0, 0}, DISABLE, OPAQUE_DIFFUSE, false,
       {32, 96, 160}},
      {"current of stage 0 is diffuse", {SELECT1, CURRENT, TEXTURE, DISABLE, 0, 0}, DISABLE,
       OPAQUE_DIFFUSE, false, {64, 192, 128}},
      {"alpha replicated", {SELECT1, TEXTURE | REPLICATE, DIFFUSE, DISABLE, 0, 0}, DISABLE,
       OPAQUE_DIFFUSE, false, {128, 128, 128}},
      {"disabled stage passes diffuse", {DISABLE, TEXTURE, TEXTURE, DISABLE, 0, 0}, MODULATE,
       OPAQUE_DIFFUSE, false, {64, 192, 128}},
      // 4 x dot(diffuse - 0.5, specular - 0.5) = 0.25, in alpha too.
      {"dot product", {DOT3, DIFFUSE, SPECULAR, DISABLE, 0, 0}, DISABLE, OPAQUE_DIFFUSE, false,
       {16, 16, 16}},
      {"second stage modulates", {SELECT1, TEXTURE, DIFFUSE, DISABLE, 0, 0}, MODULATE,
       OPAQUE_DIFFUSE, false, {128, 64, 0}},
      {"alpha from texture", {SELECT1, DIFFUSE, DIFFUSE, SELECT1, TEXTURE, DIFFUSE}, DISABLE,
       OPAQUE_DIFFUSE, false, {32, 96, 64}},
      {"alpha modulated", {SELECT1, TFACTOR, DIFFUSE, MODULATE, TEXTURE, DIFFUSE}, DISABLE,
       HALF_DIFFUSE, false, {64, 64, 64}},
      {"alpha of the second argument", {SELECT1, TFACTOR, DIFFUSE, SELECT2, TEXTURE, DIFFUSE},
       DISABLE, HALF_DIFFUSE, false, {128, 128, 128}},
      {"specular added", {SELECT1, DIFFUSE, DIFFUSE, DISABLE, 0, 0}, DISABLE, OPAQUE_DIFFUSE, true,
       {96, 255, 255}},
  };
  const auto texture = Make_Texture(Surface_Format::A8R8G8B8, 2, 2,
                                    std::vector<uint32_t>(4, 0x80FF8000u));
  const auto grey = Make_Texture(Surface_Format::X8R8G8B8, 2, 2,
                                 std::vector<uint32_t>(4, 0xFF808080u));
  ASSERT_TRUE(texture && grey);
  // Blending over black multiplies the colour by its alpha, which makes the alpha result visible
  // in the pixels. The dot product case gives 0.25 in colour and alpha, so 0.25 * 0.25 * 255 = 16.
  // Modulated alpha is 128 * 128 / 255 = 64, so white turns into 64.
  device->Set_Render_State(Render_State::Alpha_Blend_Enable, 1);
  device->Set_Render_State(Render_State::Src_Blend, static_cast<uint32_t>(Blend::Src_Alpha));
  device->Set_Render_State(Render_State::Dest_Blend, static_cast<uint32_t>(Blend::Inv_Src_Alpha));
  ASSERT_EQ(device->Set_Texture(0, texture.get()), Render_Result::Ok);
  // The grey texture stays bound throughout and takes effect just in the cases where stage 1 runs:
  // 255 * 128 / 255 = 128 and 128 * 128 / 255 = 64.
  ASSERT_EQ(device->Set_Texture(1, grey.get()), Render_Result::Ok);
  for (const Stage_Case &c : cases) {
    SCOPED_TRACE(c.name);
    Set_Stage(0, c.stage0[0], c.stage0[1], c.stage0[2], c.stage0[3], c.stage0[4], c.stage0[5]);
    // Stage 1 is written in every case, DISABLE included, or the MODULATE of an earlier case would
    // still be active.
    Set_Stage(1, c.stage1Op, CURRENT, TEXTURE);
    // Set both ways for the same reason, so that the sum does not leak into another case.
    device->Set_Render_State(Render_State::Specular_Enable, c.specularAdded ? 1 : 0);
    Vertex corner;
    corner.diffuse = c.diffuse;
    corner.specular = SPECULAR_COLOUR;
    Clear_And_Draw_Full(corner, ONE_SET);
    Expect_Region(0, 0, SIDE, SIDE, c.expected);
  }
}

TEST_F(Gl_Stage_Test, EachStageReadsItsCoordinateSet) {
  // Both textures are black on the left, white on the right; the second
  // set of coordinates runs the other way.
  const std::vector<uint32_t> halves = {0xFF000000u, 0xFFFFFFFFu};
  const auto first = Make_Texture(Surface_Format::X8R8G8B8, 2, 1, halves);
  const auto second = Make_Texture(Surface_Format::X8R8G8B8, 2, 1, halves);
  ASSERT_TRUE(first && second);
  ASSERT_EQ(device->Set_Texture(0, first.get()), Render_Result::Ok);
  ASSERT_EQ(device->Set_Texture(1, second.get()), Render_Result::Ok);
  ASSERT_EQ(device->Clear(Clear_Flag::TARGET | Clear_Flag::Z_BUFFER, 0, 1.0f, 0),
            Render_Result::Ok);
  std::vector<Vertex> quad = Quad(0, 0, SIDE, SIDE, 0xFFFFFFFFu);
  for (Vertex &v : quad) {
    // Mirrors the second set: the left edge has u0 = 0 and u1 = 1, the right edge the reverse.
    v.u1 = 1.0f - v.u0;
  }
  // One clear is enough, as each quad covers the whole target and replaces the one before. Set 0
  // shows the texture as it is and set 1 shows it mirrored, with white on the left.
  for (const uint32_t set : {0u, 1u}) {
    SCOPED_TRACE(set);
    Set_Stage(0, SELECT1, TEXTURE, DIFFUSE);
    ASSERT_EQ(device->Set_Texture_Stage_State(0, Texture_Stage_State::Tex_Coord_Index, set),
              Render_Result::Ok);
    Draw(quad, TWO_SETS);
    Expect_Region(2, 2, 28, 60, set == 0 ? Rgb{0, 0, 0} : Rgb{255, 255, 255});
    Expect_Region(34, 2, 28, 60, set == 0 ? Rgb{255, 255, 255} : Rgb{0, 0, 0});
  }
  // Stage 1 on set 1 multiplies stage 0 on set 0: white only where both are.
  ASSERT_EQ(device->Set_Texture_Stage_State(0, Texture_Stage_State::Tex_Coord_Index, 0),
            Render_Result::Ok);
  Set_Stage(1, MODULATE, CURRENT, TEXTURE);
  ASSERT_EQ(device->Set_Texture_Stage_State(1, Texture_Stage_State::Tex_Coord_Index, 1),
            Render_Result::Ok);
  Draw(quad, TWO_SETS);
  // On the left stage 0 gives black and stage 1 white, on the right the reverse, so the product is
  // black everywhere. If both stages read the same set, one half would stay white.
  Expect_Region(0, 0, SIDE, SIDE, {0, 0, 0});
}

TEST_F(Gl_Stage_Test, AlphaTestKeepsFragmentsFromTheReferenceUp) {
  // Texel alphas across: 250, 240, 239, 128; the default reference is the
  // engine's 240 with greater-or-equal.
  const auto texture = Make_Texture(
      Surface_Format::A8R8G8B8, 4, 1, {0xFAFFFFFFu, 0xF0FFFFFFu, 0xEFFFFFFFu, 0x80FFFFFFu});
  ASSERT_TRUE(texture);
  ASSERT_EQ(device->Set_Texture(0, texture.get()), Render_Result::Ok);
  // Alpha has to be selected from the texture too, since it is the alpha leaving the stages that
  // is compared with the reference.
  Set_Stage(0, SELECT1, TEXTURE, DIFFUSE, SELECT1, TEXTURE, DIFFUSE);
  device->Set_Render_State(Render_State::Alpha_Test_Enable, 1);
  device->Set_Render_State(Render_State::Alpha_Ref, 240);
  device->Set_Render_State(Render_State::Alpha_Func, static_cast<uint32_t>(Compare::Greater_Equal));
  Vertex corner;
  // Blue is the clear colour, so a rejected fragment shows as blue and a kept one as white.
  Clear_And_Draw_Full(corner, ONE_SET, 0x000000FFu);
  Expect_Region(1, 0, 14, SIDE, {255, 255, 255});
  // Texel 1 has alpha 240, equal to the reference, and passes; texel 2 with 239 is the first to
  // fail. Each texel is 16 pixels wide, and the regions leave one pixel free at either side.
  Expect_Region(17, 0, 14, SIDE, {255, 255, 255});
  Expect_Region(33, 0, 14, SIDE, {0, 0, 255});
  Expect_Region(49, 0, 14, SIDE, {0, 0, 255});

  // With the test off even alpha 128 is drawn, and as white rather than a mix, because blending
  // was not enabled.
  device->Set_Render_State(Render_State::Alpha_Test_Enable, 0);
  Clear_And_Draw_Full(corner, ONE_SET, 0x000000FFu);
  Expect_Region(49, 0, 14, SIDE, {255, 255, 255});
}

TEST_F(Gl_Stage_Test, FogMixesTowardsTheFogColourBySpecularAlpha) {
  // The stage passes the plain diffuse blue, so any red in the result comes from the fog.
  Set_Stage(0, SELECT1, DIFFUSE, DIFFUSE);
  device->Set_Render_State(Render_State::Fog_Colour, 0x00FF0000u);
  struct Fog_Case {
    bool enabled;
    uint32_t specular;
    Rgb expected;
  };
  // Specular alpha is the share of the drawn colour that remains. At 0x80 that is 128 of 255, so
  // blue becomes 128 and the red fog supplies the other 127. The last row repeats the full-fog
  // alpha with fog off, where it must have no effect.
  const Fog_Case cases[] = {
      {true, 0xFF000000u, {0, 0, 255}},    // no fog
      {true, 0x80000000u, {127, 0, 128}},  // half way
      {true, 0x00000000u, {255, 0, 0}},    // all fog
      {false, 0x00000000u, {0, 0, 255}},
  };
  for (const Fog_Case &c : cases) {
    SCOPED_TRACE(c.specular);
    device->Set_Render_State(Render_State::Fog_Enable, c.enabled ? 1 : 0);
    Vertex corner;
    corner.diffuse = 0xFF0000FFu;
    corner.specular = c.specular;
    // The format must carry a specular colour, because its alpha holds the fog amount.
    Clear_And_Draw_Full(corner, Fvf::XYZRHW_DIFFUSE_SPECULAR);
    Expect_Region(0, 0, SIDE, SIDE, c.expected);
  }
}

}  // namespace

}  // namespace gl_stage_test
