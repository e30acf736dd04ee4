/*
 * Checks the operations of Bitmap on tiny images whose results can be worked out by hand:
 * allocation, copying, cutting, resizing, sampling, normal maps and format changes. Grey and
 * Colour_Bitmap build the input, and Pixels and Words read the result back, the first as stored
 * bytes and the second as one ARGB word per pixel. Comparing stored bytes also pins down the
 * memory layout, which comparing words would hide.
 */
#include "v/Structures/Bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace bitmap_test {

namespace {

std::vector<uint8_t> Pixels(const Bitmap &bitmap) {
  const std::span<const uint8_t> pixels = bitmap.Get_Pixels();
  return {pixels.begin(), pixels.end()};
}

Bitmap Grey(const uint32_t width, const uint32_t height, const std::vector<uint8_t> &values) {
  Bitmap bitmap;
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that returns a Bitmap.
  EXPECT_TRUE(bitmap.Allocate(width, height, Pixel_format::Grey()));
  std::copy(values.begin(), values.end(), bitmap.Get_Pixels().begin());
  return bitmap;
}

// Four-byte pixels given as Colour words.
Bitmap Colour_Bitmap(const uint32_t width, const uint32_t height, const std::vector<uint32_t> &argb) {
  Bitmap bitmap;
  EXPECT_TRUE(bitmap.Allocate(width, height, Pixel_format::Colour_32(true)));
  for (uint32_t i = 0; i < argb.size(); ++i) {
    // The words run row by row: with a width of 3, word 5 lands at x 2, y 1.
    bitmap.Set_Pixel(i % width, i / width, Colour(argb[i]));
  }
  return bitmap;
}

std::vector<uint32_t> Words(const Bitmap &bitmap) {
  std::vector<uint32_t> words;
  for (uint32_t y = 0; y < bitmap.Get_Height(); ++y) {
    for (uint32_t x = 0; x < bitmap.Get_Width(); ++x) {
      words.push_back(bitmap.Get_Pixel(x, y).argb);
    }
  }
  return words;
}

TEST(Bitmap, Allocate_Keeps_A_Fitting_Buffer_And_Refuses_Oversized_Ones) {
  Bitmap bitmap;
  ASSERT_TRUE(bitmap.Allocate(4, 2, Pixel_format::Colour_32(false)));
  // 4 * 2 pixels of 4 bytes. The palettised image below needs one byte per pixel and so 8.
  EXPECT_EQ(bitmap.Get_Pixels().size(), 32u);
  const uint8_t *const buffer = bitmap.Get_Pixels().data();
  ASSERT_TRUE(bitmap.Allocate(4, 2, Pixel_format::Colour_32(false)));
  EXPECT_EQ(bitmap.Get_Pixels().data(), buffer);
  ASSERT_TRUE(bitmap.Allocate(4, 2, Pixel_format::Palettised()));
  EXPECT_EQ(bitmap.Get_Pixels().size(), 8u);
  EXPECT_EQ(bitmap.Get_Palette().size(), Bitmap::PALETTE_BYTES);

  EXPECT_FALSE(bitmap.Allocate(Bitmap::MAX_SIDE + 1, 1, Pixel_format::Grey()));
  // A refused size also drops the image held before.
  EXPECT_TRUE(bitmap.Is_Empty());
  EXPECT_FALSE(bitmap.Allocate(1, 1, Pixel_format()));
}

TEST(Bitmap, Copies_Are_Deep_And_Moves_Leave_The_Source_Empty) {
  Bitmap original = Colour_Bitmap(2, 1, {0x01020304u, 0x05060708u});
  Bitmap copy(original);
  copy.Set_Pixel(0, 0, Colour(0xFFFFFFFFu));
  EXPECT_EQ(original.Get_Pixel(0, 0).argb, 0x01020304u);
  const Bitmap moved(std::move(original));
  EXPECT_EQ(Words(moved), (std::vector<uint32_t>{0x01020304u, 0x05060708u}));
  EXPECT_TRUE(original.Is_Empty());
  EXPECT_EQ(original.Get_Width(), 0u);
}

TEST(Bitmap, Copy_Rect_Cuts_An_Inclusive_Rectangle) {
  const Bitmap source = Colour_Bitmap(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  Bitmap cut;
  // Both corners belong to the cut, so columns 1 to 2 and rows 1 to 2 give 2 x 2 pixels.
  ASSERT_TRUE(cut.Copy_Rect(source, 1, 1, 2, 2));
  EXPECT_EQ(Words(cut), (std::vector<uint32_t>{5, 6, 8, 9}));
  EXPECT_EQ(cut.Get_Format().type, Pixel_format::ARGB);

  // Column 3 lies outside a width of 3, and in the next call the right edge lies left of the left
  // one. Unlike a refused Allocate, a refused cut leaves the target as it was.
  EXPECT_FALSE(cut.Copy_Rect(source, 1, 1, 3, 2));
  EXPECT_FALSE(cut.Copy_Rect(source, 2, 0, 1, 0));
  EXPECT_EQ(Words(cut), (std::vector<uint32_t>{5, 6, 8, 9}));
  // From itself.
  ASSERT_TRUE(cut.Copy_Rect(cut, 1, 0, 1, 1));
  EXPECT_EQ(Words(cut), (std::vector<uint32_t>{6, 9}));

  std::vector<uint8_t> palette(Bitmap::PALETTE_BYTES, 0);
  // Entries are three bytes with red first, so this is the red of entry 7. It reads back as
  // 0x00AB0000 once the palette has come along with the cut.
  palette[3 * 7] = 0xAB;
  Bitmap palettised;
  ASSERT_TRUE(palettised.Allocate(2, 2, Pixel_format::Palettised(), palette));
  palettised.Fill(7);
  ASSERT_TRUE(cut.Copy_Rect(palettised, 0, 1, 1, 1));
  EXPECT_EQ(Pixels(cut), (std::vector<uint8_t>{7, 7}));
  EXPECT_EQ(cut.Get_Pixel(1, 0).argb, 0x00AB0000u);
}

TEST(Bitmap, Resize_Averages_Each_Footprint_By_Area) {
  // 4 x 4 to 2 x 2: each 2 x 2 block's mean per byte, truncated.
  Bitmap square = Colour_Bitmap(4, 4,
                                {0x01000000u, 0x02000004u, 0x10101010u, 0x10101010u,  //
                                 0x02000000u, 0x02FF0005u, 0x10101010u, 0x10101011u,  //
                                 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu,                      //
                                 0, 1, 0xFFFFFFFFu, 0xFFFFFFFEu});
  // In the first block the top bytes give (1 + 2 + 2 + 2) / 4 = 1, the next 255 / 4 = 63 or 0x3F,
  // and the lowest (0 + 4 + 0 + 5) / 4 = 2. Resizing to the same size afterwards must change
  // nothing.
  const std::vector<uint32_t> means = {0x013F0002u, 0x10101010u, 0, 0xFFFFFFFEu};
  square.Resize(2, 2);
  EXPECT_EQ(Words(square), means);
  square.Resize(2, 2);
  EXPECT_EQ(Words(square), means);

  // Footprints that start and end inside pixels weigh only their overlaps:
  // 7 to 3 covers [0, 2.33), [2.33, 4.67) and [4.67, 7).
  Bitmap row = Grey(7, 1, {0, 0, 0, 0, 90, 200, 200});
  row.Resize(3, 1);
  // The middle footprint has two thirds of the 90, so 60 / 2.33 = 25.7, cut to 25. The last has
  // the other third and both 200s, so 430 / 2.33 = 184.3, cut to 184.
  EXPECT_EQ(Pixels(row), (std::vector<uint8_t>{0, 25, 184}));

  // Enlarging repeats pixels exactly.
  Bitmap small = Grey(2, 1, {17, 251});
  small.Resize(4, 2);
  EXPECT_EQ(Pixels(small), (std::vector<uint8_t>{17, 17, 251, 251, 17, 17, 251, 251}));
}

TEST(Bitmap, Resize_Maps_Palettised_Means_To_The_Nearest_Lowest_Entry) {
  std::vector<uint8_t> palette(Bitmap::PALETTE_BYTES, 0);
  const uint8_t white[3] = {255, 255, 255}, grey[3] = {100, 100, 100};
  std::copy_n(white, 3, &palette[3 * 1]);
  std::copy_n(grey, 3, &palette[3 * 2]);
  std::copy_n(grey, 3, &palette[3 * 3]);
  Bitmap bitmap;
  ASSERT_TRUE(bitmap.Allocate(2, 1, Pixel_format::Palettised(), palette));
  bitmap.Set_Byte(0, 0, 0);
  bitmap.Set_Byte(1, 0, 1);
  bitmap.Resize(1, 1);
  // Black and white average to about 127, which is 27 from the grey and at least 127 from the
  // others. Entries 2 and 3 hold the same grey and the lower one wins.
  EXPECT_EQ(Pixels(bitmap), std::vector<uint8_t>{2});
  EXPECT_TRUE(std::ranges::equal(bitmap.Get_Palette(), palette));
}

TEST(Bitmap, Sample_Bilinear_Interpolates_And_Rounds) {
  const Bitmap bitmap = Grey(2, 2, {0, 100, 50, 151});
  struct Case {
    float x, y;
    uint8_t value;
  };
  // Coordinates count in pixels. At (0.5, 0.5) the four values average to 75.25 and give 75; at
  // (0, 0.99) the result 49.5 rounds to 50. The point (7, -3) is pulled back to pixel (1, 0).
  const Case cases[] = {
      {0.0f, 0.0f, 0}, {0.25f, 0.0f, 25}, {0.5f, 0.5f, 75}, {0.0f, 0.99f, 50}, {0.995f, 0.0f, 100},
      {0.5f, 1.0f, 101},  // 100.5 rounds up
      {7.0f, -3.0f, 100},  // outside: the nearest edge
  };
  for (const Case &c : cases) {
    EXPECT_EQ(bitmap.Sample_Bilinear(c.x, c.y), c.value) << c.x << "," << c.y;
  }
}

TEST(Bitmap, Normal_Map_Of_A_Flat_Height_Map_Points_Up) {
  Bitmap normals;
  Grey(3, 2, std::vector<uint8_t>(6, 77)).Normal_Map_From_Heights(normals, true);
  EXPECT_EQ(normals.Get_Format().type, Pixel_format::RGB);
  EXPECT_EQ(normals.Get_Format().bits_per_pixel, 24u);
  std::vector<uint8_t> up;
  for (int i = 0; i < 6; ++i) {
    // Each pixel takes four bytes though the format says 24 bits. After the unused first byte come
    // x, y and z, where 0x80 stands for 0 and 0xFF for 1.
    up.insert(up.end(), {0x00, 0x80, 0xFF, 0x80});
  }
  EXPECT_EQ(Pixels(normals), up);
}

TEST(Bitmap, Normal_Map_Of_A_Slope_Tilts_Against_It) {
  // Heights 0, 2.5, 5 and 7.5 along x; constant along y.
  Bitmap normals;
  Grey(4, 2, {0, 64, 128, 192, 0, 64, 128, 192}).Normal_Map_From_Heights(normals, false);
  struct Case {
    uint32_t x;
    float dx;
  };
  // The slope is half the difference of the two neighbours: (5 - 0) / 2 = 2.5 inside. At an edge
  // the pixel itself takes the place of the neighbour it lacks, which gives 2.5 / 2 = 1.25.
  for (const Case c : {Case{0, 1.25f}, Case{1, 2.5f}, Case{2, 2.5f}, Case{3, 1.25f}}) {
    const float length = std::sqrt(c.dx * c.dx + 1.0f);
    Vec3<float> normal;
    normals.Get_Pixel(c.x, 1).To_Normal(normal);
    // A slope of 2.5 gives a length of 2.69 and a normal of about (-0.93, 0.37, 0). The tolerance
    // leaves room for storing each part in one byte.
    EXPECT_NEAR(normal.x, -c.dx / length, 0.01f) << c.x;
    EXPECT_NEAR(normal.y, 1.0f / length, 0.01f) << c.x;
    EXPECT_NEAR(normal.z, 0.0f, 0.01f) << c.x;
  }
}

TEST(Bitmap, Normal_Map_Seams_Do_Not_Difference_Across_Tile_Edges) {
  std::vector<uint8_t> heights(130);
  // The step from 0 to 200 lies exactly between columns 63 and 64, on the edge of a 64-pixel tile.
  // With the flag set both sides look flat; without it both see the step and tilt.
  for (uint32_t x = 64; x < heights.size(); ++x) {
    heights[x] = 200;
  }
  const Bitmap map = Grey(130, 1, heights);
  const uint32_t up = 0x0080FF80u;
  Bitmap normals;
  map.Normal_Map_From_Heights(normals, true);
  EXPECT_EQ(normals.Get_Pixel(63, 0).argb, up);
  EXPECT_EQ(normals.Get_Pixel(64, 0).argb, up);
  map.Normal_Map_From_Heights(normals, false);
  EXPECT_NE(normals.Get_Pixel(63, 0).argb, up);
  EXPECT_NE(normals.Get_Pixel(64, 0).argb, up);
}

TEST(Bitmap, Halving_And_Downsampling_Combine_Each_Two_By_Two_Block) {
  Bitmap bitmap = Colour_Bitmap(2, 2, {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x03070B0Fu});
  // Each byte is divided by 4 before adding, so the top one is 63 * 3 + 0 = 189 or 0xBD, where a
  // true mean would give 192.
  bitmap.Halve();
  ASSERT_EQ(bitmap.Get_Width(), 1u);
  // Three quarters of 255 truncated to 63 each, plus a quarter of each byte.
  EXPECT_EQ(bitmap.Get_Pixel(0, 0).argb, 0xBDBEBFC0u);

  // Normals tilted left and right average to straight up.
  const uint32_t left = Colour().From_Normal({-0.6f, 0.8f, 0.0f}).argb;
  const uint32_t right = Colour().From_Normal({0.6f, 0.8f, 0.0f}).argb;
  Bitmap normals = Colour_Bitmap(4, 4, std::vector<uint32_t>(16, left));
  for (uint32_t y = 0; y < 4; ++y) {
    normals.Set_Pixel(1, y, Colour(right));
  }
  normals.Downsample_Normal_Map();
  // Columns 0 and 1 mix both tilts: x cancels and the remaining (0, 0.8, 0) is brought back to
  // unit length. Columns 2 and 3 hold the left tilt alone and keep it.
  EXPECT_EQ(Words(normals), (std::vector<uint32_t>{0x0080FF80u, left, 0x0080FF80u, left}));
}

TEST(Bitmap, Byte_Order_565_Shade_And_Border) {
  Bitmap colour = Colour_Bitmap(1, 1, {0x11223344u});
  colour.Swap_Byte_Order();
  // Pixels are stored with alpha first, and the swap reverses the four bytes.
  EXPECT_EQ(Pixels(colour), (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11}));

  std::vector<uint8_t> palette(Bitmap::PALETTE_BYTES, 0);
  palette[3] = 0x12;
  palette[4] = 0x34;
  palette[5] = 0x56;
  Bitmap palettised;
  ASSERT_TRUE(palettised.Allocate(2, 1, Pixel_format::Palettised(), palette));
  palettised.Set_Byte(0, 0, 1);
  palettised.Set_Byte(1, 0, 0);
  Bitmap converted;
  palettised.Convert_To_565(converted);
  // The colours come back in full, 0x12 included, which five bits could not hold. The 16 bits and
  // the 5-6-5 split are recorded in the format while the pixels keep whole bytes.
  EXPECT_EQ(Words(converted), (std::vector<uint32_t>{0x00123456u, 0}));
  const Pixel_format &format = converted.Get_Format();
  EXPECT_EQ(format.type, Pixel_format::RGB);
  EXPECT_EQ(format.bits_per_pixel, 16u);
  EXPECT_EQ(format.red_bits, 5);
  EXPECT_EQ(format.green_bits, 6);
  EXPECT_EQ(format.blue_bits, 5);

  Bitmap mask = Grey(3, 1, {255, 0, 254});
  mask.Mask_To_Shade();
  // Exactly 255 becomes 0 and the other values tried become 64, even 254.
  EXPECT_EQ(Pixels(mask), (std::vector<uint8_t>{0, 64, 64}));

  Bitmap framed = Colour_Bitmap(3, 3, std::vector<uint32_t>(9, 1));
  framed.Fill_Border(Colour(7));
  // In a 3 x 3 image the centre is the one pixel not on the border.
  EXPECT_EQ(Words(framed), (std::vector<uint32_t>{7, 7, 7, 7, 1, 7, 7, 7, 7}));
}

}  // namespace

}  // namespace bitmap_test
