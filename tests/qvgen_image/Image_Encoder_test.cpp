/*
 * Encodes small bitmaps and reads them back with the Targa and PCX readers to fix what each format
 * keeps. The ending of the name picks the format, in upper or lower case. Targa returns each pixel
 * with its alpha, PCX goes through a palette and loses the alpha, and a refused image leaves the
 * output bytes untouched.
 */
#include "tools/qvgen/Image_Encoder.h"

#include "tools/qvgen/Image_Painter.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Pcx_File.h"
#include "v/Structures/Tga_File.h"

#include <gtest/gtest.h>

#include <vector>

namespace image_encoder_test {

namespace {

// Gives an image of two colours: an opaque border, 2 pixels wide at 24 x 16, round a clear middle.
Bitmap Frame(const uint32_t width, const uint32_t height) {
  Image_Manifest_Entry entry;
  entry.kind = Image_Manifest_Entry::FRAME;
  entry.width = width;
  entry.height = height;
  entry.rgb = 0xC08040;
  Bitmap bitmap;
  Image_Painter::Paint(entry, bitmap);
  return bitmap;
}

TEST(Image_Encoder, Targa_Keeps_Every_Pixel_With_Its_Alpha) {
  const Bitmap painted = Frame(24, 16);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(Image_Encoder::Encode(painted, "Interface/Panel.TGA", bytes));
  Bitmap loaded;
  ASSERT_TRUE(Tga_File::Read(bytes, loaded));
  ASSERT_EQ(loaded.Get_Width(), 24u);
  ASSERT_EQ(loaded.Get_Height(), 16u);
  for (uint32_t y = 0; y < 16; ++y) {
    for (uint32_t x = 0; x < 24; ++x) {
      ASSERT_EQ(loaded.Get_Pixel(x, y), painted.Get_Pixel(x, y)) << x << "," << y;
    }
  }
}

TEST(Image_Encoder, Pcx_Keeps_Colours_In_Order_Of_First_Use_And_Clear_Becomes_Black) {
  const Bitmap painted = Frame(24, 16);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(Image_Encoder::Encode(painted, "Textures/Panel.pcx", bytes));
  Bitmap loaded;
  ASSERT_TRUE(Pcx_File::Read(bytes, loaded));
  ASSERT_EQ(loaded.Get_Format().type, Pixel_format::PALETTISED);
  EXPECT_EQ(loaded.Get_Byte(0, 0), 0);     // the border colour came first
  EXPECT_EQ(loaded.Get_Byte(12, 8), 1);    // then the clear middle
  EXPECT_EQ(loaded.Get_Pixel(0, 0).argb, 0x00C08040u);
  EXPECT_EQ(loaded.Get_Pixel(12, 8).argb, 0u);
  EXPECT_EQ(loaded.Get_Palette()[6], 0);  // unused entries are black
}

TEST(Image_Encoder, Refuses_Other_Names_And_Pcx_Beyond_256_Colours) {
  Bitmap many;
  ASSERT_TRUE(many.Allocate(257, 1, Pixel_format::Colour_32(true)));
  // x runs to 256, which spills into the next channel, so all 257 colours differ, one more than a
  // palette holds.
  for (uint32_t x = 0; x < 257; ++x) {
    many.Set_Pixel(x, 0, Colour(0xFF000000u | x));
  }
  std::vector<uint8_t> bytes = {7};
  EXPECT_FALSE(Image_Encoder::Encode(many, "many.pcx", bytes));
  EXPECT_FALSE(Image_Encoder::Encode(Frame(4, 4), "panel.bmp", bytes));
  EXPECT_FALSE(Image_Encoder::Encode(Frame(4, 4), "tga", bytes));
  EXPECT_EQ(bytes, std::vector<uint8_t>{7});

  // Exactly 256 colours still fit.
  Bitmap fewer;
  // The last two arguments are an inclusive corner, so columns 0 to 255 give 256 colours, and the
  // last one gets index 255.
  ASSERT_TRUE(fewer.Copy_Rect(many, 0, 0, 255, 0));
  Bitmap full;
  EXPECT_TRUE(Image_Encoder::Palettise(fewer, full));
  EXPECT_EQ(full.Get_Byte(255, 0), 255);
}

}  // namespace

}  // namespace image_encoder_test
