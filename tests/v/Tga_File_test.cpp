/*
 * Checks reading and writing of TGA images byte by byte. Most tests build a file in memory from a
 * header and a hand-written body, load it into a Bitmap and compare the stored bytes, the pixel
 * format or single pixels with values worked out by hand. The rest feed in broken files, which
 * must leave the bitmap empty, or write a bitmap out and read it back.
 */
#include "v/Structures/Tga_File.h"

#include "tests/v/Bitmap_Fixtures.h"
#include "v/Structures/Bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace tga_file_test {

using namespace bitmap_fixtures;

namespace {

// Copies the pixel view into a vector, since spans have no equality operator for EXPECT_EQ to use.
std::vector<uint8_t> Pixels(const Bitmap &bitmap) {
  const std::span<const uint8_t> pixels = bitmap.Get_Pixels();
  return {pixels.begin(), pixels.end()};
}

// Uses EXPECT, not ASSERT, because a fatal assertion can't stand in a function that returns a
// value. After a failed load the test goes on with whatever the bitmap holds.
Bitmap Loaded(const std::vector<uint8_t> &bytes) {
  Bitmap bitmap;
  EXPECT_TRUE(bitmap.Load_From_Bytes(bytes, L"image.tga"));
  return bitmap;
}

TEST(Tga_File, Every_Corner_Order_Loads_Top_Left_First) {
  // A 2 x 2 image, blue-green-red, in each of the four orders of the file.
  const std::vector<uint8_t> topLeft = {1, 2, 3}, topRight = {4, 5, 6}, bottomLeft = {7, 8, 9},
                             bottomRight = {10, 11, 12};
  struct Case {
    uint8_t descriptor;
    std::vector<std::vector<uint8_t>> order;
  };
  // Bit 0x20 of the descriptor means the top row comes first, and bit 0x10 means each row runs
  // from right to left. With neither set, the file starts at the bottom left.
  const Case cases[] = {
      {0x00, {bottomLeft, bottomRight, topLeft, topRight}},
      {0x10, {bottomRight, bottomLeft, topRight, topLeft}},
      {0x20, {topLeft, topRight, bottomLeft, bottomRight}},
      {0x30, {topRight, topLeft, bottomRight, bottomLeft}},
  };
  for (const Case &c : cases) {
    std::vector<uint8_t> bytes = Tga_Header({.width = 2, .height = 2, .descriptor = c.descriptor});
    for (const std::vector<uint8_t> &pixel : c.order) {
      bytes.insert(bytes.end(), pixel.begin(), pixel.end());
    }
    const Bitmap bitmap = Loaded(bytes);
    // Stored pixels are alpha, red, green, blue, so the file's 1, 2, 3 becomes 0, 3, 2, 1.
    EXPECT_EQ(Pixels(bitmap), (std::vector<uint8_t>{0, 3, 2, 1, 0, 6, 5, 4, 0, 9, 8, 7, 0, 12, 11, 10}))
        << int(c.descriptor);
  }
}

TEST(Tga_File, Alpha_In_Any_Pixel_Decides_The_Format) {
  struct Case {
    uint8_t depth;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> stored;
    uint32_t type;
    uint32_t bitsPerPixel;
    uint8_t alphaBits, colourBits;
  };
  // 16-bit pixels are low byte first, with one alpha bit above five bits each of red, green and
  // blue. A full channel of 31 is stored as 31 * 8 = 0xF8, and the alpha bit as 0x80. In the
  // 15-bit row the top bit of 0xFFFF is ignored, so alpha is 0; its second pixel, 0x7C1F, is full
  // red and blue. Storage is four bytes a pixel even where the format reports 16 bits.
  const Case cases[] = {
      {32, {1, 2, 3, 0, 4, 5, 6, 0}, {0, 3, 2, 1, 0, 6, 5, 4}, Pixel_format::RGB, 32, 0, 8},
      {32, {1, 2, 3, 0, 4, 5, 6, 1}, {0, 3, 2, 1, 1, 6, 5, 4}, Pixel_format::ARGB, 32, 8, 8},
      {16, {0xFF, 0xFF, 0x00, 0x00}, {0x80, 0xF8, 0xF8, 0xF8, 0, 0, 0, 0}, Pixel_format::ARGB, 16, 1, 5},
      {15, {0xFF, 0xFF, 0x1F, 0x7C}, {0, 0xF8, 0xF8, 0xF8, 0, 0xF8, 0, 0xF8}, Pixel_format::RGB, 16, 0, 5},
      {16, {0x1F, 0x00, 0xE0, 0x03}, {0, 0, 0, 0xF8, 0, 0, 0xF8, 0}, Pixel_format::RGB, 16, 0, 5},
  };
  for (const Case &c : cases) {
    std::vector<uint8_t> bytes = Tga_Header({.width = 2, .depth = c.depth});
    bytes.insert(bytes.end(), c.pixels.begin(), c.pixels.end());
    const Bitmap bitmap = Loaded(bytes);
    EXPECT_EQ(Pixels(bitmap), c.stored) << int(c.depth);
    const Pixel_format &format = bitmap.Get_Format();
    EXPECT_EQ(format.type, c.type) << int(c.depth);
    EXPECT_EQ(format.bits_per_pixel, c.bitsPerPixel);
    EXPECT_EQ(format.alpha_bits, c.alphaBits);
    EXPECT_EQ(format.red_bits, c.colourBits);
    EXPECT_EQ(format.green_bits, c.colourBits);
    EXPECT_EQ(format.blue_bits, c.colourBits);
  }
}

TEST(Tga_File, Run_Length_Packets_Continue_Across_Rows) {
  // 3 x 2 top-down after a 2-byte identification field: four copies of A,
  // then B and C given one by one.
  std::vector<uint8_t> bytes = Tga_Header({.imageType = 10, .width = 3, .height = 2, .idLength = 2});
  // A packet byte with its top bit set repeats one pixel, and its low seven bits hold the count
  // less one: 0x83 is a run of 4, 0x01 is 2 separate pixels. The run fills the first row and the
  // first pixel of the second.
  Append(bytes, {'i', 'd', 0x83, 10, 20, 30, 0x01, 40, 50, 60, 70, 80, 90});
  const Bitmap bitmap = Loaded(bytes);
  const uint32_t a = 0x001E140Au, b = 0x003C3228u, c = 0x005A5046u;
  const uint32_t expected[2][3] = {{a, a, a}, {a, b, c}};
  for (uint32_t y = 0; y < 2; ++y) {
    for (uint32_t x = 0; x < 3; ++x) {
      EXPECT_EQ(bitmap.Get_Pixel(x, y).argb, expected[y][x]) << x << "," << y;
    }
  }
}

TEST(Tga_File, Colour_Mapped_Images_Stay_Palettised) {
  // Sixteen 24-bit entries, entry i = blue i, green 2i, red 3i; indices 15, 3.
  for (const uint8_t imageType : {uint8_t{1}, uint8_t{9}}) {
    std::vector<uint8_t> bytes = Tga_Header(
        {.imageType = imageType, .width = 2, .depth = 8, .mapType = 1, .mapLength = 16, .mapDepth = 24});
    for (uint8_t i = 0; i < 16; ++i) {
      Append(bytes, {i, static_cast<uint8_t>(2 * i), static_cast<uint8_t>(3 * i)});
    }
    if (imageType == 9) {
      // The indices are packed too: 0x01 announces two literal ones.
      Append(bytes, {0x01, 15, 3});
    } else {
      Append(bytes, {15, 3});
    }
    const Bitmap bitmap = Loaded(bytes);
    EXPECT_EQ(bitmap.Get_Format().type, Pixel_format::PALETTISED);
    EXPECT_EQ(Pixels(bitmap), (std::vector<uint8_t>{15, 3}));
    // Entry 15 has blue 15, green 30 and red 45, or 0x0F, 0x1E and 0x2D.
    EXPECT_EQ(bitmap.Get_Pixel(0, 0).argb, 0x002D1E0Fu);
    const std::span<const uint8_t> palette = bitmap.Get_Palette();
    ASSERT_EQ(palette.size(), Bitmap::PALETTE_BYTES);
    // The palette has its full size however short the file's map is; the entries after the
    // sixteenth must be zero.
    EXPECT_TRUE(std::ranges::all_of(palette.subspan(16 * 3), [](const uint8_t v) { return v == 0; }));
  }
}

TEST(Tga_File, An_Image_Read_Over_One_Of_The_Same_Size_Brings_Its_Own_Palette) {
  // Two 2x1 colour-mapped images of one 24-bit entry each: blue, then red.
  const auto image = [](const std::initializer_list<uint8_t> entry) {
    std::vector<uint8_t> bytes =
        Tga_Header({.imageType = 1, .width = 2, .depth = 8, .mapType = 1, .mapLength = 1, .mapDepth = 24});
    Append(bytes, entry);
    Append(bytes, {0, 0});
    return bytes;
  };
  Bitmap bitmap;
  ASSERT_TRUE(Tga_File::Read(image({0xFF, 0, 0}), bitmap));
  EXPECT_EQ(bitmap.Get_Pixel(1, 0).argb, 0x000000FFu);
  // Size and format match the first image, so a reader that reuses the bitmap's storage must still
  // replace the palette. Index 0 now has to give red.
  ASSERT_TRUE(Tga_File::Read(image({0, 0, 0xFF}), bitmap));
  EXPECT_EQ(bitmap.Get_Pixel(1, 0).argb, 0x00FF0000u);
}

TEST(Tga_File, Grey_Images_Become_Colour) {
  std::vector<uint8_t> bytes = Tga_Header({.imageType = 3, .width = 2, .depth = 8});
  Append(bytes, {0x40, 0xFF});
  const Bitmap bitmap = Loaded(bytes);
  EXPECT_EQ(bitmap.Get_Format().type, Pixel_format::RGB);
  // The single grey byte is copied to red, green and blue, with alpha 0.
  EXPECT_EQ(Pixels(bitmap), (std::vector<uint8_t>{0, 0x40, 0x40, 0x40, 0, 0xFF, 0xFF, 0xFF}));
}

TEST(Tga_File, Malformed_Files_Are_Refused_And_Leave_The_Bitmap_Empty) {
  struct Case {
    const char *what;
    Tga_Layout layout;
    std::vector<uint8_t> body;
  };
  const std::vector<uint8_t> fourPixels(12, 7);
  // Each body is sized so that the named fault is the one met. The 20000-pixel row has all its
  // 60000 bytes, so only its width can refuse it. The map starting at 250 with 7 entries would end
  // at 257, and its 21 bytes are all there. Two runs of one pixel cover 2 of the 4 wanted, and
  // 0xFF gives just 128 pixels of a 16384 x 16384 image.
  const Case cases[] = {
      {"depth of 12 bits", {.width = 2, .height = 2, .depth = 12}, fourPixels},
      {"image type 4", {.imageType = 4, .width = 2, .height = 2}, fourPixels},
      {"no image data type", {.imageType = 0, .width = 2, .height = 2}, fourPixels},
      {"no width", {.width = 0, .height = 2}, fourPixels},
      {"wider than any bitmap", {.width = 20000, .height = 1}, std::vector<uint8_t>(60000, 1)},
      {"pixels cut short", {.width = 2, .height = 2}, std::vector<uint8_t>(11, 7)},
      {"identification longer than the file", {.width = 1, .idLength = 200}, {1, 2, 3}},
      {"colour map beyond 256 entries",
       {.imageType = 1, .depth = 8, .mapType = 1, .mapFirst = 250, .mapLength = 7, .mapDepth = 24},
       std::vector<uint8_t>(22, 0)},
      {"colour map of 12-bit entries",
       {.imageType = 1, .depth = 8, .mapType = 1, .mapLength = 2, .mapDepth = 12},
       std::vector<uint8_t>(5, 0)},
      {"colour map cut short",
       {.imageType = 1, .depth = 8, .mapType = 1, .mapLength = 4, .mapDepth = 24},
       std::vector<uint8_t>(11, 0)},
      {"colour-mapped with 16-bit indices",
       {.imageType = 1, .depth = 16, .mapType = 1, .mapLength = 1, .mapDepth = 24},
       {1, 2, 3, 0, 0}},
      {"run packet without its pixel", {.imageType = 10, .width = 2}, {0x81, 1, 2}},
      {"raw packet cut short", {.imageType = 10, .width = 2}, {0x01, 1, 2, 3, 4, 5}},
      {"packets end before the image", {.imageType = 10, .width = 4}, {0x80, 1, 2, 3, 0x80, 1, 2, 3}},
      {"huge image from a few bytes", {.imageType = 10, .width = 16384, .height = 16384}, {0xFF, 1, 2, 3}},
  };
  for (const Case &c : cases) {
    std::vector<uint8_t> bytes = Tga_Header(c.layout);
    bytes.insert(bytes.end(), c.body.begin(), c.body.end());
    Bitmap bitmap;
    EXPECT_FALSE(bitmap.Load_From_Bytes(bytes, L"bad.tga")) << c.what;
    EXPECT_TRUE(bitmap.Is_Empty()) << c.what;
    EXPECT_TRUE(bitmap.Get_Pixels().empty()) << c.what;
  }
  Bitmap bitmap;
  // One byte short of the 18-byte header.
  EXPECT_FALSE(bitmap.Load_From_Bytes(std::vector<uint8_t>(17, 0), L"short.tga"));
}

TEST(Tga_File, Written_Images_Read_Back_With_Their_Alpha) {
  for (const bool withAlpha : {false, true}) {
    Bitmap original;
    ASSERT_TRUE(original.Allocate(3, 2, Pixel_format::Colour_32(withAlpha)));
    for (uint32_t y = 0; y < 2; ++y) {
      for (uint32_t x = 0; x < 3; ++x) {
        // Alpha runs from 0 at the top left to 201 at the last pixel, so a mixed image must read
        // back as ARGB. Without alpha each value is 0 and the same 32-bit layout must read back as
        // RGB.
        const uint32_t alpha = withAlpha ? x * 100 + y : 0;
        original.Set_Pixel(x, y, Colour().Set_ARGB(alpha, x * 40, y * 90, 200 + x + y));
      }
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Tga_File::Write(original, bytes));
    // The header and four bytes a pixel, with or without alpha: 18 + 24 = 42, with nothing after
    // the pixels.
    EXPECT_EQ(bytes.size(), 18 + 3 * 2 * 4u);
    const Bitmap copy = Loaded(bytes);
    EXPECT_EQ(Pixels(copy), Pixels(original));
    EXPECT_EQ(copy.Get_Format().type, withAlpha ? Pixel_format::ARGB : Pixel_format::RGB);
  }
}

TEST(Tga_File, Only_Colour_Bitmaps_Are_Written) {
  // The third bitmap is never allocated, so an empty one is covered as well.
  std::vector<Bitmap> others(3);
  ASSERT_TRUE(others[0].Allocate(2, 2, Pixel_format::Palettised()));
  ASSERT_TRUE(others[1].Allocate(2, 2, Pixel_format::Grey()));
  for (const Bitmap &bitmap : others) {
    // The 9 is a marker: a refused write must leave the caller's bytes as they were, not cleared.
    std::vector<uint8_t> bytes = {9};
    EXPECT_FALSE(Tga_File::Write(bitmap, bytes));
    EXPECT_EQ(bytes, std::vector<uint8_t>{9});
  }
}

}  // namespace

}  // namespace tga_file_test
