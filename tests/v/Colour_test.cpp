/*
 * Checks a 32-bit colour whose bytes run alpha, red, green, blue from the top, both as a packed
 * number and as a store for a direction vector. Setters, encoders and blends are chained on a
 * temporary and judged by the whole argb word, so a change that leaks into a neighbouring channel
 * shows too. The last test feeds text lines from memory through a parser and checks that a refused
 * line leaves the old value.
 */
#include "v/Rasteriser/DirectX_8/Colour.h"

#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "tests/core/Memory_File.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace colour_test {

TEST(Colour, PacksTheLowByteOfEachChannel) {
  EXPECT_EQ(Colour().Set_RGB(255, 0, 0).argb, 0x00FF0000u);
  EXPECT_EQ(Colour().Set_ARGB(255, 255, 0, 0).argb, 0xFFFF0000u);
  EXPECT_EQ(Colour().Set_ARGB(0x1FF, 0x180, 0x2AB, 0x3CD).argb, 0xFF80ABCDu);
  const Colour c(0x12345678u);
  EXPECT_EQ(c.Get_Alpha(), 0x12);
  EXPECT_EQ(c.Get_Red(), 0x34);
  EXPECT_EQ(c.Get_Green(), 0x56);
  EXPECT_EQ(c.Get_Blue(), 0x78);
}

TEST(Colour, NamedColoursHaveNoAlpha) {
  EXPECT_EQ(Colour::Brown.argb, 0x00802525u);
  EXPECT_EQ(Colour::Purple.argb, 0x00E618FFu);
  EXPECT_EQ(Colour::Orange.argb, 0x00FF6F1Du);
  EXPECT_EQ(Colour::Grey.argb, 0x00969696u);
  EXPECT_EQ(Colour::White.argb, 0x00FFFFFFu);
}

TEST(Colour, EncodesNormalsInTheSplitExcessCode) {
  struct Case {
    Vec3<float> normal;
    uint32_t argb;
  };
  // An axis of 1 is stored as 0xFF, 0 as 0x80 and -1 as 0x00, so {1, -1, 0} gives FF 00 80 with
  // alpha left zero.
  const Case cases[] = {
      {{0, 0, 1}, 0x008080FFu},
      {{0, 0, -1}, 0x00808000u},
      {{1, -1, 0}, 0x00FF0080u},
      // Small negatives above -2/255 round to zero's upper code, just below
      // to its lower one.
      {{-0.007f, -0.00785f, 0}, 0x00807F80u},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Colour().From_Normal(c.normal).argb, c.argb) << std::hex << c.argb;
  }
}

TEST(Colour, DecodesBothZeroCodesAndRoundTripsUnitVectors) {
  Vec3<float> n{};
  Colour(0x008080FFu).To_Normal(n);
  EXPECT_EQ(n, (Vec3<float>{0, 0, 1}));
  // 0x7F and 0x80 both decode to exactly zero, and the 0xFF alpha plays no part.
  Colour(0xFF7F807Fu).To_Normal(n);
  EXPECT_EQ(n, (Vec3<float>{0, 0, 0}));

  for (int i = 0; i < 200; ++i) {
    const float a = 0.1f * static_cast<float>(i);
    const float b = 0.37f * static_cast<float>(i);
    // Unit length by construction, so no component leaves -1 to 1, the range the codes cover.
    const Vec3<float> v{std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b)};
    Vec3<float> back{};
    Colour().From_Normal(v).To_Normal(back);
    EXPECT_LT(std::fabs(back.x - v.x), 1.0f / 127.0f);
    EXPECT_LT(std::fabs(back.y - v.y), 1.0f / 127.0f);
    EXPECT_LT(std::fabs(back.z - v.z), 1.0f / 127.0f);
  }
}

TEST(Colour, BlendsPerChannelWithoutClamping) {
  const Colour a(0xFF000000u);
  const Colour b(0x00FFFFFFu);
  // Half of 255 is 127.5 and must come out as 0x80, whether the channel rises or falls.
  EXPECT_EQ(Colour().Lerp(a, b, 0.5f).argb, 0x80808080u);
  EXPECT_EQ(Colour().Lerp_RGB(a, b, 0.5f).argb, 0x00808080u);
  EXPECT_EQ(Colour().Lerp(a, b, 0.0f).argb, a.argb);
  EXPECT_EQ(Colour().Lerp(a, b, 1.0f).argb, b.argb);
  // t = 2 takes each channel past b and wraps it: 255 + 255 = 510 -> 0xFE.
  EXPECT_EQ(Colour().Lerp(Colour(0x00000000u), Colour(0x00FF0000u), 2.0f).argb, 0x00FE0000u);
}

TEST(Colour, SignedScalingKeepsEachChannelOnItsSide) {
  // Channels shrink towards the middle pair of codes: 0xFF falls to 0x80 and 0x00 rises to 0x7F,
  // never crossing over. Alpha comes out zero, even from 0xAA.
  EXPECT_EQ(Colour(0x00FF00C0u).Scale_Signed(0).argb, 0x00807F80u);
  EXPECT_EQ(Colour(0x00FF0080u).Scale_Signed(128).argb, 0x00BF3F80u);
  EXPECT_EQ(Colour(0xAAFF00FFu).Scale_Signed(255).argb, 0x00FE00FEu);
}

TEST(Colour, ReadsFourNumbersInRangeOrKeepsItsValue) {
  static const Keyword_Table table = {{1, "COLOUR"}};
  struct Case {
    const char *line;
    bool read;
    uint32_t argb;
  };
  const Case cases[] = {
      {"COLOUR 255 128 64 0\n", true, 0xFF804000u},
      {"COLOUR 0 0 0 0 17\n", true, 0x00000000u},
      {"COLOUR 255 256 0 0\n", false, 0x12345678u},
      {"COLOUR 255 -1 0 0\n", false, 0x12345678u},
      {"COLOUR 255 128 64\n", false, 0x12345678u},
      {"COLOUR\n", false, 0x12345678u},
  };
  for (const Case &c : cases) {
    const std::string text = c.line;
    Text_File_Parser parser(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())), &table);
    // The parser has to stand on the COLOUR line before the numbers can be read.
    ASSERT_TRUE(parser.Next_Keyword());
    Colour colour(0x12345678u);
    EXPECT_EQ(colour.Read_Text(parser), c.read) << c.line;
    EXPECT_EQ(colour.argb, c.argb) << c.line;
  }
}

}  // namespace colour_test
