#include "tools/qvgen/Image_Painter.h"

#include "v/Structures/Bitmap.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace image_painter_test {

namespace {

Bitmap Painted(const Image_Manifest_Entry::Kind kind, const uint32_t width, const uint32_t height,
               const uint32_t rgb) {
  Image_Manifest_Entry entry;
  entry.kind = kind;
  entry.width = width;
  entry.height = height;
  entry.rgb = rgb;
  Bitmap bitmap;
  Image_Painter::Paint(entry, bitmap);
  EXPECT_EQ(bitmap.Get_Format().type, Pixel_format::ARGB);
  EXPECT_EQ(bitmap.Get_Width(), width);
  EXPECT_EQ(bitmap.Get_Height(), height);
  return bitmap;
}

uint32_t At(const Bitmap &bitmap, const uint32_t x, const uint32_t y) { return bitmap.Get_Pixel(x, y).argb; }

TEST(Image_Painter, Solid_Fills_Every_Pixel_Opaque) {
  const Bitmap bitmap = Painted(Image_Manifest_Entry::SOLID, 5, 3, 0x123456);
  for (uint32_t y = 0; y < 3; ++y) {
    for (uint32_t x = 0; x < 5; ++x) {
      EXPECT_EQ(At(bitmap, x, y), 0xFF123456u) << x << "," << y;
    }
  }
}

TEST(Image_Painter, Frame_Is_An_Opaque_Border_Round_A_Clear_Middle) {
  // 32 x 16: the border is an eighth of the shorter side, 2 pixels.
  const Bitmap bitmap = Painted(Image_Manifest_Entry::FRAME, 32, 16, 0x6B5A3E);
  const struct {
    uint32_t x, y, argb;
  } cases[] = {
      {0, 0, 0xFF6B5A3E},  {1, 8, 0xFF6B5A3E}, {30, 8, 0xFF6B5A3E}, {16, 14, 0xFF6B5A3E},
      {31, 15, 0xFF6B5A3E}, {2, 2, 0},         {29, 13, 0},         {16, 8, 0},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(At(bitmap, c.x, c.y), c.argb) << c.x << "," << c.y;
  }
  // One pixel wide images are all border.
  EXPECT_EQ(At(Painted(Image_Manifest_Entry::FRAME, 1, 1, 0x010203), 0, 0), 0xFF010203u);
}

TEST(Image_Painter, Strip_Is_A_Frame_With_Each_Picture_Opaque_In_Its_Own_Box_Only) {
  Image_Manifest_Entry entry;
  entry.kind = Image_Manifest_Entry::STRIP;
  entry.width = 200;
  entry.height = 64;
  entry.rgb = 0x6B5A3E;
  using Picture = Image_Manifest_Entry::Stock_Picture;
  for (const Picture::Stock stock : {Picture::FOOD, Picture::WOOD, Picture::GOLD, Picture::STONE}) {
    entry.pictures.push_back({stock, 20 + 34 * static_cast<uint32_t>(entry.pictures.size())});
  }
  Bitmap bitmap;
  Image_Painter::Paint(entry, bitmap);
  EXPECT_EQ(At(bitmap, 0, 0), 0xFF6B5A3Eu);
  EXPECT_EQ(At(bitmap, 100, 60), 0xFF6B5A3Eu);
  // Each picture: 18 tall from row 8, 13 wide; something of it painted,
  // and nothing in the clear middle beside it.
  std::vector<std::vector<uint32_t>> shown;
  for (const Picture &picture : entry.pictures) {
    uint32_t opaque = 0;
    std::vector<uint32_t> pixels;
    for (uint32_t y = 8; y < 26; ++y) {
      for (uint32_t x = picture.left; x < picture.left + 13; ++x) {
        opaque += bitmap.Get_Pixel(x, y).Get_Alpha() == 255 ? 1 : 0;
        pixels.push_back(At(bitmap, x, y));
      }
    }
    EXPECT_GT(opaque, 13u * 18u / 4u) << picture.stock;
    EXPECT_LT(opaque, 13u * 18u) << picture.stock;
    EXPECT_EQ(At(bitmap, picture.left + 13, 16), 0u) << picture.stock;
    EXPECT_EQ(At(bitmap, picture.left + 6, 27), 0u) << picture.stock;
    shown.push_back(pixels);
  }
  // Four different pictures.
  for (size_t i = 0; i < shown.size(); ++i) {
    for (size_t j = i + 1; j < shown.size(); ++j) {
      EXPECT_NE(shown[i], shown[j]) << i << " " << j;
    }
  }
}

TEST(Image_Painter, Icon_Is_A_Centred_Disc_Symmetric_On_Odd_And_Even_Sides) {
  for (const uint32_t side : {7u, 8u, 16u}) {
    const Bitmap bitmap = Painted(Image_Manifest_Entry::ICON, side, side, 0xE0C040);
    EXPECT_EQ(At(bitmap, side / 2, side / 2), 0xFFE0C040u) << side;
    EXPECT_EQ(At(bitmap, 0, 0), 0u) << side;
    EXPECT_EQ(At(bitmap, side - 1, side - 1), 0u) << side;
    // The disc touches all four edges at their middles.
    EXPECT_EQ(At(bitmap, 0, side / 2), 0xFFE0C040u) << side;
    EXPECT_EQ(At(bitmap, side / 2, side - 1), 0xFFE0C040u) << side;
    for (uint32_t y = 0; y < side; ++y) {
      for (uint32_t x = 0; x < side; ++x) {
        ASSERT_EQ(At(bitmap, x, y), At(bitmap, side - 1 - x, y)) << side << ": " << x << "," << y;
        ASSERT_EQ(At(bitmap, x, y), At(bitmap, y, x)) << side << ": " << x << "," << y;
      }
    }
  }
}

TEST(Image_Painter, Soft_Is_A_Disc_Fading_From_The_Centre_To_The_Rim) {
  const Bitmap bitmap = Painted(Image_Manifest_Entry::SOFT, 64, 64, 0xFFFFFF);
  // Next to the centre nearly opaque, half way out a quarter, the corners clear.
  EXPECT_EQ(At(bitmap, 32, 32), 0xF4FFFFFFu);
  EXPECT_EQ(bitmap.Get_Pixel(48, 32).Get_Alpha(), 60u);
  EXPECT_EQ(At(bitmap, 0, 0), 0u);
  EXPECT_EQ(At(bitmap, 0, 32), 0u);
  for (uint32_t x = 33; x < 64; ++x) {
    EXPECT_LE(bitmap.Get_Pixel(x, 32).Get_Alpha(), bitmap.Get_Pixel(x - 1, 32).Get_Alpha()) << x;
    EXPECT_EQ(At(bitmap, x, 32), At(bitmap, 63 - x, 32)) << x;
  }
}

// The mark of a ring on the ground: a thin line, no pixel of it on an edge
// (the ground stretches edge pixels outward), its ends fading.
TEST(Image_Painter, Dash_Is_A_Thin_Line_Along_The_Middle_Clear_At_Every_Edge) {
  for (const auto &[w, h] : {std::pair<uint32_t, uint32_t>{64, 16}, {64, 15}, {8, 3}}) {
    const Bitmap bitmap = Painted(Image_Manifest_Entry::DASH, w, h, 0xF0E060);
    for (uint32_t x = 0; x < w; ++x) {
      EXPECT_EQ(At(bitmap, x, 0), 0u) << w << "x" << h << " at " << x;
      EXPECT_EQ(At(bitmap, x, h - 1), 0u) << w << "x" << h << " at " << x;
    }
    for (uint32_t y = 0; y < h; ++y) {
      EXPECT_EQ(At(bitmap, 0, y), 0u) << w << "x" << h << " at " << y;
      EXPECT_EQ(At(bitmap, w - 1, y), 0u) << w << "x" << h << " at " << y;
    }
    EXPECT_EQ(At(bitmap, w / 2, h / 2), 0xFFF0E060u) << w << "x" << h;
  }
  // 64 x 16: a line under a fifth of the height thick, fully drawn in the
  // middle and fading over the quarters at its ends.
  const Bitmap bitmap = Painted(Image_Manifest_Entry::DASH, 64, 16, 0xF0E060);
  uint32_t rows = 0;
  for (uint32_t y = 0; y < 16; ++y) {
    rows += bitmap.Get_Pixel(32, y).Get_Alpha() != 0 ? 1u : 0u;
  }
  EXPECT_GE(rows, 1u);
  EXPECT_LE(rows, 3u);
  EXPECT_GT(bitmap.Get_Pixel(4, 8).Get_Alpha(), 0u);
  EXPECT_LT(bitmap.Get_Pixel(4, 8).Get_Alpha(), bitmap.Get_Pixel(12, 8).Get_Alpha());
  EXPECT_EQ(bitmap.Get_Pixel(20, 8).Get_Alpha(), 255u);
}

TEST(Image_Painter, Pointer_Points_From_Its_Top_Left_Pixel) {
  const Bitmap bitmap = Painted(Image_Manifest_Entry::POINTER, 32, 32, 0xE8D9A0);
  // The click lands on the top-left pixel: the tip is drawn there, rimmed.
  EXPECT_EQ(bitmap.Get_Pixel(0, 0).Get_Alpha(), 255u);
  // Inside, the colour; the rim darker; right of the diagonal and past the
  // base, clear.
  EXPECT_EQ(At(bitmap, 4, 12), 0xFFE8D9A0u);
  EXPECT_EQ(At(bitmap, 0, 12), 0xFF242219u);
  EXPECT_EQ(At(bitmap, 12, 4), 0u);
  EXPECT_EQ(At(bitmap, 2, 30), 0u);
  EXPECT_EQ(At(bitmap, 31, 31), 0u);
  // Nothing of the arrow lies in the lower right, where a disc's middle was.
  for (uint32_t y = 20; y < 32; ++y) {
    for (uint32_t x = 20; x < 32; ++x) {
      ASSERT_EQ(At(bitmap, x, y), 0u) << x << "," << y;
    }
  }
}

TEST(Image_Painter, Bar_Darkens_From_Top_To_Bottom) {
  const Bitmap bitmap = Painted(Image_Manifest_Entry::BAR, 4, 9, 0xFF8040);
  EXPECT_EQ(At(bitmap, 0, 0), 0xFFFF8040u);
  EXPECT_EQ(At(bitmap, 3, 8), 0xFF9F4F27u);  // 159 / 255 of each channel
  for (uint32_t y = 1; y < 9; ++y) {
    EXPECT_LT(bitmap.Get_Pixel(0, y).Get_Red(), bitmap.Get_Pixel(0, y - 1).Get_Red()) << y;
    EXPECT_EQ(At(bitmap, 0, y), At(bitmap, 3, y)) << y;
  }
  // A single row must not divide by zero.
  EXPECT_EQ(At(Painted(Image_Manifest_Entry::BAR, 3, 1, 0x102030), 2, 0), 0xFF102030u);
}

TEST(Image_Painter, Gauge_Lights_Its_Share_Clockwise_From_The_Top_On_Its_Ring) {
  Image_Manifest_Entry entry;
  entry.kind = Image_Manifest_Entry::GAUGE;
  entry.width = 64;
  entry.height = 64;
  entry.rgb = 0x30C830;
  entry.shareNumerator = 3;
  entry.shareDenominator = 8;
  Bitmap outer;
  Image_Painter::Paint(entry, outer);
  entry.innerRing = true;
  Bitmap inner;
  Image_Painter::Paint(entry, inner);
  const uint32_t lit = 0xFF30C830u;
  const uint32_t dark = 0x800C320Cu;
  // Points on the outer ring (radius 22.5 to 30) and the inner one (15 to
  // 22.5) round the clock: three eighths lit from twelve o'clock on. The
  // edges stay clear.
  const struct {
    uint32_t x, y, outer, inner;
  } cases[] = {
      {33, 4, lit, 0},   {53, 12, lit, 0},   {60, 32, lit, 0},     {50, 54, dark, 0},  {31, 60, dark, 0},
      {4, 32, dark, 0},  {33, 12, 0, lit},   {52, 32, 0, lit},     {12, 32, 0, dark},  {32, 32, 0, 0},
      {0, 0, 0, 0},      {63, 63, 0, 0},     {32, 0, 0, 0},        {0, 32, 0, 0},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(At(outer, c.x, c.y), c.outer) << c.x << "," << c.y;
    EXPECT_EQ(At(inner, c.x, c.y), c.inner) << c.x << "," << c.y;
  }
}

TEST(Image_Painter, Button_Is_Lit_Top_Left_And_Shaded_Bottom_Right) {
  const Bitmap bitmap = Painted(Image_Manifest_Entry::BUTTON, 40, 20, 0x406080);
  EXPECT_EQ(At(bitmap, 20, 10), 0xFF406080u);  // middle
  EXPECT_EQ(At(bitmap, 20, 0), 0xFF9FAFBFu);   // top edge: halfway to white
  EXPECT_EQ(At(bitmap, 0, 10), 0xFF9FAFBFu);   // left edge
  EXPECT_EQ(At(bitmap, 20, 19), 0xFF203040u);  // bottom edge: half
  EXPECT_EQ(At(bitmap, 39, 10), 0xFF203040u);  // right edge
}

TEST(Image_Painter, Button_Twins_Keep_Alpha_And_Leave_Clear_Pixels_Clear) {
  Bitmap lit = Painted(Image_Manifest_Entry::ICON, 8, 8, 0x306090);
  Bitmap grey = lit;
  Image_Painter::Highlight(lit);
  Image_Painter::Grey_Out(grey);
  EXPECT_EQ(At(lit, 4, 4), 0xFF7595B5u);  // a third of the way to white
  EXPECT_EQ(At(grey, 4, 4), 0xFF575757u);  // luminance 87
  EXPECT_EQ(At(lit, 0, 0), 0u);
  EXPECT_EQ(At(grey, 0, 0), 0u);
}

// 128 x 32 in four columns of 32: stems inset 3 in the first three, none
// for the empty fourth part, the dark ground between.
TEST(Image_Painter, Tabs_Put_A_Captioned_Stem_In_Each_Column_Of_A_Part_That_Is_Not_Empty) {
  Image_Manifest_Entry entry;
  entry.kind = Image_Manifest_Entry::TABS;
  entry.width = 128;
  entry.height = 32;
  entry.rgb = 0x406080;
  entry.label = "M/C/E/";
  const std::vector<Image_Painter::Tab> tabs = Image_Painter::Tabs_Of(entry);
  ASSERT_EQ(tabs.size(), 3u);
  const struct {
    uint32_t left, right;
    const char *caption;
  } expected[] = {{3, 29, "M"}, {35, 61, "C"}, {67, 93, "E"}};
  for (size_t i = 0; i < tabs.size(); ++i) {
    EXPECT_EQ(tabs[i].left, expected[i].left) << i;
    EXPECT_EQ(tabs[i].right, expected[i].right) << i;
    EXPECT_EQ(tabs[i].top, 3u) << i;
    EXPECT_EQ(tabs[i].bottom, 29u) << i;
    EXPECT_EQ(tabs[i].caption, expected[i].caption) << i;
  }
  Bitmap bitmap;
  Image_Painter::Paint(entry, bitmap);
  EXPECT_EQ(At(bitmap, 16, 16), 0xFF406080u);  // a stem's middle
  EXPECT_EQ(At(bitmap, 3, 16), 0xFF9FAFBFu);   // its lit left edge
  EXPECT_EQ(At(bitmap, 1, 16), 0xFF203040u);   // the ground before it
  EXPECT_EQ(At(bitmap, 32, 16), 0xFF203040u);  // between two stems
  EXPECT_EQ(At(bitmap, 112, 16), 0xFF203040u); // the empty column
  // Other kinds have no tabs, and a label without '/' is one tab.
  entry.label = "M";
  EXPECT_EQ(Image_Painter::Tabs_Of(entry).size(), 1u);
  entry.kind = Image_Manifest_Entry::BUTTON;
  EXPECT_TRUE(Image_Painter::Tabs_Of(entry).empty());
}

}  // namespace

}  // namespace image_painter_test
