/*
 * Checks the reading and writing of PCX images through Bitmap and Pcx_File. Small files are built
 * byte by byte from a header, run-length data and, for palettised images, a palette at the end.
 * The malformed cases each spoil a fresh copy of one good file. The round trip goes the other way,
 * from a bitmap to bytes and back, to show that the writer's runs and padding suit the reader.
 */
#include "v/Structures/Pcx_File.h"

#include "tests/v/Bitmap_Fixtures.h"
#include "v/Structures/Bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace pcx_file_test {

using namespace bitmap_fixtures;

namespace {

// 3 x 2, palettised, lines of 4 bytes: rows {1, 2, 3} and {4, 4, 4}. The
// spare byte of the first line is 4, so one run fills it and most of the
// next line; the second line's spare byte is 200, which must be a run.
std::vector<uint8_t> Palettised_Pcx() {
  std::vector<uint8_t> bytes = Pcx_Header(3, 2, 1, 4);
  // A byte of 0xC0 or more is a run whose low six bits are the count, followed by the value. So
  // 0xC0 0x55 is a run of none and adds nothing, 0xC4 0x04 gives four 4s, and 0xC1 0xC8 is the
  // single 200, too large to stand as a plain byte.
  Append(bytes, {0xC0, 0x55, 0x01, 0x02, 0x03, 0xC4, 0x04, 0xC1, 0xC8});
  Append_Pcx_Palette(bytes);
  return bytes;
}

std::vector<uint8_t> Pixels(const Bitmap &bitmap) {
  const std::span<const uint8_t> pixels = bitmap.Get_Pixels();
  return {pixels.begin(), pixels.end()};
}

TEST(Pcx_File, Palettised_Runs_Cross_Lines_And_Spare_Bytes_Are_Dropped) {
  Bitmap bitmap;
  ASSERT_TRUE(bitmap.Load_From_Bytes(Palettised_Pcx(), L"Interface\\Small.pcx"));
  EXPECT_EQ(bitmap.Get_Width(), 3u);
  EXPECT_EQ(bitmap.Get_Height(), 2u);
  EXPECT_EQ(bitmap.Get_Format().type, Pixel_format::PALETTISED);
  EXPECT_EQ(bitmap.Get_Format().bits_per_pixel, 8u);
  EXPECT_EQ(Pixels(bitmap), (std::vector<uint8_t>{1, 2, 3, 4, 4, 4}));
  // Entry 2 is (2, 253, 4); palettised pixels read with alpha 0.
  EXPECT_EQ(bitmap.Get_Pixel(1, 0).argb, 0x0002FD04u);
  EXPECT_EQ(bitmap.Get_Byte(2, 1), 4);
}

TEST(Pcx_File, Three_Planes_Make_Colour_Rows) {
  // 2 x 1: the red line, the green line, then the blue line as one run.
  std::vector<uint8_t> bytes = Pcx_Header(2, 1, 3, 2);
  // The planes of a row follow one another, so pixel 0 takes the first byte of each: 0x10, 0x30
  // and 0x50.
  Append(bytes, {0x10, 0x20, 0x30, 0x40, 0xC2, 0x50});
  Bitmap bitmap;
  ASSERT_TRUE(bitmap.Load_From_Bytes(bytes, L"sky.pcx"));
  EXPECT_EQ(bitmap.Get_Pixel(0, 0).argb, 0x00103050u);
  EXPECT_EQ(bitmap.Get_Pixel(1, 0).argb, 0x00204050u);
  const Pixel_format &format = bitmap.Get_Format();
  EXPECT_EQ(format.type, Pixel_format::RGB);
  EXPECT_EQ(format.bits_per_pixel, 32u);
  EXPECT_EQ(format.alpha_bits, 0);
  EXPECT_EQ(format.red_bits, 8);
}

TEST(Pcx_File, Malformed_Files_Are_Refused_And_Leave_The_Bitmap_Empty) {
  struct Case {
    const char *what;
    std::function<void(std::vector<uint8_t> &)> spoil;
  };
  // Most cases change one header field. The cuts after the 128-byte header count into nine data
  // bytes: 5 of them end the data before the first line has its spare byte, 8 end it just after
  // 0xC1, and offset 128 + 9 is the palette marker. Dropping the last byte leaves the palette one
  // short.
  const Case cases[] = {
      {"shorter than its header", [](std::vector<uint8_t> &b) { b.resize(100); }},
      {"another manufacturer", [](std::vector<uint8_t> &b) { b[0] = 11; }},
      {"another version", [](std::vector<uint8_t> &b) { b[1] = 3; }},
      {"four bits per pixel", [](std::vector<uint8_t> &b) { b[3] = 4; }},
      {"two planes", [](std::vector<uint8_t> &b) { b[65] = 2; }},
      {"lines shorter than the width", [](std::vector<uint8_t> &b) { Put_U16(b, 66, 2); }},
      {"right edge before the left", [](std::vector<uint8_t> &b) { Put_U16(b, 4, 9); }},
      {"wider than any bitmap", [](std::vector<uint8_t> &b) { Put_U16(b, 8, 20000); Put_U16(b, 66, 20002); }},
      {"huge image from a few bytes",
       [](std::vector<uint8_t> &b) {
         // With left and top edges at 0 this is 16384 x 16384, or 268,435,456 pixels, and the line
         // length agrees with the width; what is lacking is the data.
         Put_U16(b, 8, 16383);
         Put_U16(b, 10, 16383);
         Put_U16(b, 66, 16384);
       }},
      {"image data cut short", [](std::vector<uint8_t> &b) { b.resize(128 + 5); }},
      {"run without its value", [](std::vector<uint8_t> &b) { b.resize(128 + 8); }},
      {"palette marker not 12", [](std::vector<uint8_t> &b) { b[128 + 9] = 13; }},
      {"palette cut short", [](std::vector<uint8_t> &b) { b.pop_back(); }},
  };
  for (const Case &c : cases) {
    std::vector<uint8_t> bytes = Palettised_Pcx();
    c.spoil(bytes);
    Bitmap bitmap;
    EXPECT_FALSE(bitmap.Load_From_Bytes(bytes, L"bad.pcx")) << c.what;
    // A refused load must leave no size or pixels behind for a caller to use.
    EXPECT_TRUE(bitmap.Is_Empty()) << c.what;
    EXPECT_EQ(bitmap.Get_Width(), 0u) << c.what;
    EXPECT_TRUE(bitmap.Get_Pixels().empty()) << c.what;
  }
}

TEST(Pcx_File, Written_Images_Read_Back_Unchanged) {
  // An odd width pads every line; long rows need several runs; values of 192
  // and above cannot stand alone.
  Bitmap original;
  std::vector<uint8_t> palette(Bitmap::PALETTE_BYTES);
  for (size_t i = 0; i < palette.size(); ++i) {
    // The cast keeps the low byte, so the entries vary over the whole palette and a shifted or
    // swapped copy would show.
    palette[i] = static_cast<uint8_t>(i * 7);
  }
  ASSERT_TRUE(original.Allocate(131, 3, Pixel_format::Palettised(), palette));
  for (uint32_t y = 0; y < 3; ++y) {
    for (uint32_t x = 0; x < 131; ++x) {
      // Row 1 is 131 bytes of 200, more than the 63 that one run can count, so it needs three
      // runs. The other rows hold runs of five, and their values wrap past 255.
      original.Set_Byte(x, y, static_cast<uint8_t>(y == 1 ? 200 : (x / 5) * 13 + y));
    }
  }
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(Pcx_File::Write(original, bytes));
  // The limit is the header, three unpacked lines of 132 bytes, and the marker with its 768
  // palette bytes: 1293 in all. Packing must come in below it.
  EXPECT_LT(bytes.size(), 128 + 3 * 132 + 769u);
  Bitmap copy;
  ASSERT_TRUE(copy.Load_From_Bytes(bytes, L"written.pcx"));
  EXPECT_EQ(copy.Get_Width(), 131u);
  EXPECT_EQ(copy.Get_Height(), 3u);
  EXPECT_EQ(Pixels(copy), Pixels(original));
  EXPECT_TRUE(std::ranges::equal(copy.Get_Palette(), palette));
}

TEST(Pcx_File, Only_Palettised_Bitmaps_Are_Written) {
  // The third bitmap is left unallocated, so an empty one must be refused too.
  std::vector<Bitmap> others(3);
  ASSERT_TRUE(others[0].Allocate(2, 2, Pixel_format::Colour_32(true)));
  ASSERT_TRUE(others[1].Allocate(2, 2, Pixel_format::Grey()));
  for (const Bitmap &bitmap : others) {
    // The 9 shows that a refused write leaves the caller's bytes as they were.
    std::vector<uint8_t> bytes = {9};
    EXPECT_FALSE(Pcx_File::Write(bitmap, bytes));
    EXPECT_EQ(bytes, std::vector<uint8_t>{9});
  }
}

}  // namespace

}  // namespace pcx_file_test
