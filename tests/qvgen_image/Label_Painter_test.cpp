#include "tools/qvgen/Label_Painter.h"

#include "tools/qvgen/Image_Painter.h"
#include "v/Structures/Bitmap.h"

#include <gtest/gtest.h>

#include <string>

namespace label_painter_test {

namespace {

// The build's own label face, a build dependency of the demo data.
constexpr const char *FACE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

Bitmap Button(const uint32_t width, const uint32_t height) {
  Image_Manifest_Entry entry;
  entry.kind = Image_Manifest_Entry::BUTTON;
  entry.width = width;
  entry.height = height;
  entry.rgb = 0x8C6A40;
  Bitmap bitmap;
  Image_Painter::Paint(entry, bitmap);
  return bitmap;
}

uint32_t Differing_Pixels(const Bitmap &a, const Bitmap &b) {
  uint32_t count = 0;
  for (uint32_t y = 0; y < a.Get_Height(); ++y) {
    for (uint32_t x = 0; x < a.Get_Width(); ++x) {
      count += a.Get_Pixel(x, y).argb != b.Get_Pixel(x, y).argb ? 1 : 0;
    }
  }
  return count;
}

TEST(Label_Painter, Buttons_Of_One_Colour_Differ_By_Their_Labels_Written_Inside_The_Bevel) {
  const Label_Painter labels(FACE);
  ASSERT_TRUE(labels.Loaded());
  const Bitmap plain = Button(64, 64);
  Bitmap farm = plain;
  Bitmap tower = plain;
  ASSERT_TRUE(labels.Draw("Farm", farm));
  // Two words too wide for one line go onto two.
  ASSERT_TRUE(labels.Draw("Watch Tower", tower));
  EXPECT_GT(Differing_Pixels(plain, farm), 40u);
  EXPECT_GT(Differing_Pixels(farm, tower), 40u);
  // The bevel stays as it was: the text keeps inside it.
  for (uint32_t i = 0; i < 64; ++i) {
    for (const Bitmap *const labelled : {&farm, &tower}) {
      ASSERT_EQ(labelled->Get_Pixel(i, 0).argb, plain.Get_Pixel(i, 0).argb) << i;
      ASSERT_EQ(labelled->Get_Pixel(0, i).argb, plain.Get_Pixel(0, i).argb) << i;
      ASSERT_EQ(labelled->Get_Pixel(i, 63).argb, plain.Get_Pixel(i, 63).argb) << i;
      ASSERT_EQ(labelled->Get_Pixel(63, i).argb, plain.Get_Pixel(63, i).argb) << i;
    }
  }
}

// Pixels of the label's light text.
uint32_t Light_Pixels(const Bitmap &bitmap) {
  uint32_t count = 0;
  for (uint32_t y = 0; y < bitmap.Get_Height(); ++y) {
    for (uint32_t x = 0; x < bitmap.Get_Width(); ++x) {
      const uint32_t argb = bitmap.Get_Pixel(x, y).argb;
      count += ((argb >> 16) & 0xFF) > 220 && ((argb >> 8) & 0xFF) > 210 ? 1 : 0;
    }
  }
  return count;
}

// A long word broken at its mark onto two lines is written larger than the
// word whole; a word that fits whole is written as if it had no mark.
TEST(Label_Painter, A_Long_Word_Breaks_At_Its_Mark_With_A_Hyphen_And_The_Mark_Is_Never_Drawn) {
  const Label_Painter labels(FACE);
  ASSERT_TRUE(labels.Loaded());
  const Bitmap plain = Button(64, 64);
  Bitmap whole = plain;
  Bitmap broken = plain;
  ASSERT_TRUE(labels.Draw("Barracks", whole));
  ASSERT_TRUE(labels.Draw("Bar~racks", broken));
  EXPECT_GT(Light_Pixels(broken), 2 * Light_Pixels(whole));
  Bitmap go = plain;
  Bitmap marked = plain;
  ASSERT_TRUE(labels.Draw("Go", go));
  ASSERT_TRUE(labels.Draw("G~o", marked));
  EXPECT_GT(Differing_Pixels(plain, go), 40u);
  EXPECT_EQ(Differing_Pixels(go, marked), 0u);
}

TEST(Label_Painter, A_Label_That_Cannot_Fit_Or_A_Missing_Face_Leaves_The_Picture_Alone) {
  const Label_Painter labels(FACE);
  const Bitmap plain = Button(64, 16);
  Bitmap small = plain;
  // A low strip still takes a short word.
  EXPECT_TRUE(labels.Draw("Chat", small));
  Bitmap narrow = Button(12, 12);
  const Bitmap narrowPlain = narrow;
  EXPECT_FALSE(labels.Draw("Barracks", narrow));
  EXPECT_EQ(Differing_Pixels(narrow, narrowPlain), 0u);
  Bitmap blank = plain;
  EXPECT_FALSE(labels.Draw("  ", blank));
  EXPECT_EQ(Differing_Pixels(blank, plain), 0u);
  const Label_Painter missing("/nonexistent/face.ttf");
  EXPECT_FALSE(missing.Loaded());
  Bitmap untouched = plain;
  EXPECT_FALSE(missing.Draw("Farm", untouched));
  EXPECT_EQ(Differing_Pixels(untouched, plain), 0u);
}

}  // namespace

}  // namespace label_painter_test
