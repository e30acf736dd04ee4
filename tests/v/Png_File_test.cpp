/*
 * Checks the PNG bytes that Png_File writes from colour bitmaps. A tiny picture is compared byte
 * for byte, while a larger one is taken apart again by Inflate_Stored, which also checks the block
 * lengths and the checksum. Between them they cover a stream of one block and one of several.
 * Other kinds of bitmap must be refused with the output left alone.
 */
#include "v/Structures/Png_File.h"

#include "v/Structures/Bitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace png_file_test {

namespace {

using Bytes = std::vector<uint8_t>;

// Four bytes, highest first. The index is not checked, so the caller must know that at + 3 is
// inside.
uint32_t Big_U32(const Bytes &bytes, const size_t at) {
  return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// The raw rows of a stream of stored deflate blocks, with its Adler-32 checked.
Bytes Inflate_Stored(const Bytes &zlib) {
  Bytes raw;
  // Skips the two bytes of the zlib header.
  size_t at = 2;
  for (bool last = false; !last;) {
    // Bit 0 marks the last block and the next two bits give its type, 0 for stored. Reading
    // through at() throws when the stream ends early, so a missing last mark cannot loop for ever.
    last = (zlib.at(at) & 1) != 0;
    EXPECT_EQ(0, zlib.at(at) & 6) << "stored blocks only";
    const size_t length = zlib.at(at + 1) | size_t{zlib.at(at + 2)} << 8;
    // The length is stored low byte first and followed by its complement, so the two together give
    // 0xFFFF.
    EXPECT_EQ(0xFFFFu, length ^ (zlib.at(at + 3) | size_t{zlib.at(at + 4)} << 8));
    raw.insert(raw.end(), zlib.begin() + static_cast<ptrdiff_t>(at + 5),
               zlib.begin() + static_cast<ptrdiff_t>(at + 5 + length));
    at += 5 + length;
  }
  uint32_t a = 1;
  uint32_t b = 0;
  for (const uint8_t byte : raw) {
    // The sum b adds the new a, so a must be updated first.
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  EXPECT_EQ(b << 16 | a, Big_U32(zlib, at));
  // The checksum must be the last thing in the stream.
  EXPECT_EQ(at + 4, zlib.size());
  return raw;
}

}  // namespace

// A 2 x 1 picture written out by hand: signature, header chunk with its
// check, one stored block holding the filtered row, and the closing chunk.
TEST(Png_File, Writes_The_Bytes_Of_A_Small_Picture) {
  Bitmap bitmap;
  ASSERT_TRUE(bitmap.Allocate(2, 1, Pixel_format::Colour_32(true)));
  // The alphas differ, 0x80 and 0x00, yet the expected row holds red, green and blue alone.
  bitmap.Set_Pixel(0, 0, Colour(0x80112233u));
  bitmap.Set_Pixel(1, 0, Colour(0x00445566u));
  // The writer appends, so this 7 must still stand before the signature.
  Bytes png = {7};
  ASSERT_TRUE(Png_File::Write(bitmap, png));
  // The chunk length 18 is 2 header bytes, 5 for the block header, 7 for the row and 4 for the
  // checksum. The row is one filter byte and two pixels of three bytes.
  const Bytes expected = {
      7,                                                                          // what was there
      0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',                                // signature
      0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 2, 0, 0, 0, 1, 8, 2, 0, 0, 0,     // 2 x 1, 8-bit RGB
      0x7B, 0x40, 0xE8, 0xDD,                                                     // its CRC
      0, 0, 0, 18, 'I', 'D', 'A', 'T', 0x78, 0x01,                                // zlib header
      1, 7, 0, 0xF8, 0xFF, 0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66,                 // last stored block
      0x03, 0xBF, 0x01, 0x66,                                                     // Adler-32
      0x23, 0xFA, 0xF1, 0x6B,                                                     // its CRC
      0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  EXPECT_EQ(expected, png);
}

TEST(Png_File, Large_Pictures_Span_Several_Stored_Blocks) {
  Bitmap bitmap;
  ASSERT_TRUE(bitmap.Allocate(200, 120, Pixel_format::Colour_32(false)));
  for (uint32_t y = 0; y < 120; ++y) {
    for (uint32_t x = 0; x < 200; ++x) {
      bitmap.Set_Pixel(x, y, Colour().Set_RGB(x, y, x ^ y));
    }
  }
  Bytes png;
  ASSERT_TRUE(Png_File::Write(bitmap, png));
  ASSERT_GT(png.size(), 8u + 25 + 12);
  // The signature takes 8 bytes and the header chunk 25: length, name, 13 data bytes and CRC.
  const size_t idat = 8 + 25;
  const uint32_t length = Big_U32(png, idat);
  ASSERT_EQ(0x49444154u, Big_U32(png, idat + 4));
  const Bytes zlib(png.begin() + idat + 8, png.begin() + idat + 8 + length);
  // A stored block holds at most 65535 bytes; the rows take 120 * 601 = 72120, so one is not
  // enough.
  EXPECT_GT(zlib.size(), 65535u + 2 + 5 + 4) << "more than one block";
  const Bytes raw = Inflate_Stored(zlib);
  ASSERT_EQ(120u * (1 + 200 * 3), raw.size());
  const size_t row = 77 * (1 + 200 * 3);
  EXPECT_EQ(0, raw[row]);
  // Pixel 13 of row 77 starts 1 + 39 bytes into the row, past the filter byte. It lies in the
  // first block, at about 46317.
  EXPECT_EQ((Bytes{13, 77, 13 ^ 77}), Bytes(raw.begin() + row + 1 + 13 * 3, raw.begin() + row + 1 + 14 * 3));
}

TEST(Png_File, Only_Colour_Bitmaps_Are_Written) {
  // The third bitmap stays unallocated and must be refused as well.
  std::vector<Bitmap> others(3);
  ASSERT_TRUE(others[0].Allocate(2, 2, Pixel_format::Palettised()));
  ASSERT_TRUE(others[1].Allocate(2, 2, Pixel_format::Grey()));
  for (const Bitmap &bitmap : others) {
    Bytes bytes = {9};
    EXPECT_FALSE(Png_File::Write(bitmap, bytes));
    EXPECT_EQ(bytes, Bytes{9});
  }
}

}  // namespace png_file_test
