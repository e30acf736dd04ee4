/*
 * Checks rules that need no frame to be drawn: the spelling of resource names, the byte arithmetic
 * of masks, the cutting of tile spans and the fog range worked out from the options. The mask and
 * span tests build their input with Mask_Of and Rows, let an operation change it in place and read
 * it back. The tests share no state.
 */
#include "platform/Registry.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Fog_range.h"
#include "v/Rasteriser/DirectX_8/Resource_name.h"
#include "v/Rasteriser/DirectX_8/Tile_span.h"
#include "v/Structures/Bitmap.h"

#include <gtest/gtest.h>

#include <string>

namespace resource_name_test {

// The name is changed in place. The byte E9, spaces and dots stay as they are, and nothing is
// trimmed or collapsed: two slashes in a row become two backslashes.
TEST(Resource_name, Upper_Cases_Ascii_Letters_And_Turns_Slashes_Only) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"a/b\\C.tga", "A\\B\\C.TGA"},
      {"textures/Grass.pcx", "TEXTURES\\GRASS.PCX"},
      {"caf\xE9.pcx", "CAF\xE9.PCX"},
      {" x//./y ", " X\\\\.\\Y "},
      {"", ""},
  };
  for (const auto &c : cases) {
    std::string name = c.in;
    Normalise_Resource_Name(name);
    EXPECT_EQ(name, c.out) << c.in;
  }
}

namespace {

// Fills a 2 by 2 mask row by row: byte i goes to column i % 2 and row i / 2, so the third lands at
// (0, 1).
Bitmap Mask_Of(std::initializer_list<uint8_t> bytes) {
  Bitmap mask = Bitmap::Create_Mask(2);
  uint32_t i = 0;
  for (const uint8_t b : bytes) {
    mask.Set_Byte(i % 2, i / 2, b);
    ++i;
  }
  return mask;
}

}  // namespace

// A byte drops by one wherever the other mask is below 255, however far below: 255 against 3 gives
// 254, and 0 against 0 wraps to 255.
TEST(Bitmap_mask, Darken_Wraps_Where_The_Other_Is_Not_Full) {
  Bitmap mask = Mask_Of({0, 10, 255, 7});
  mask.Mask_Darken(Mask_Of({0, 255, 3, 255}));
  EXPECT_EQ(mask.Get_Byte(0, 0), 255);
  EXPECT_EQ(mask.Get_Byte(1, 0), 10);
  EXPECT_EQ(mask.Get_Byte(0, 1), 254);
  EXPECT_EQ(mask.Get_Byte(1, 1), 7);
  EXPECT_EQ(mask.Get_Format().alpha_bits, 8);
}

// Only raised bytes count for the answer. The 100 faces a 255, so it is not raised and the result
// is false; 253 rises to 254, still short of 255, so the result is true.
TEST(Bitmap_mask, Lighten_Answers_Whether_A_Raised_Byte_Is_Still_Shaded) {
  Bitmap full = Mask_Of({254, 100, 254, 254});
  EXPECT_FALSE(full.Mask_Lighten(Mask_Of({0, 255, 1, 2})));
  EXPECT_EQ(full.Get_Byte(0, 0), 255);
  EXPECT_EQ(full.Get_Byte(1, 0), 100);

  Bitmap shaded = Mask_Of({253, 255, 255, 255});
  EXPECT_TRUE(shaded.Mask_Lighten(Mask_Of({0, 255, 255, 255})));
}

TEST(Bitmap_mask, A_Mask_Of_Another_Size_Changes_Nothing) {
  Bitmap mask = Mask_Of({1, 1, 1, 1});
  const Bitmap other = Bitmap::Create_Mask(3);
  mask.Mask_Darken(other);
  EXPECT_FALSE(mask.Mask_Lighten(other));
  EXPECT_EQ(mask.Get_Byte(1, 1), 1);
}

namespace {

// Spans are indexed by absolute row, so the vector needs first + count entries: Rows(5, 5, span)
// makes ten, the first five left at their default.
Tile_span Rows(uint32_t first, uint32_t count, Tile_span_entry span) {
  Tile_span list{first, count, std::vector<Tile_span_entry>(first + count, Tile_span_entry{})};
  for (uint32_t r = first; r < first + count; ++r) {
    list.spans[r] = span;
  }
  return list;
}

}  // namespace

TEST(Tile_span, Rows_Are_Cut_To_The_Limit) {
  // The limit covers rows 0 to 6 and the list rows 5 to 9, which leaves rows 5 and 6.
  const Tile_span limit = Rows(0, 7, {0, 100});
  Tile_span list = Rows(5, 5, {1, 2});
  EXPECT_TRUE(Tile_span::Clip(limit, list));
  EXPECT_EQ(list.firstRow, 5u);
  EXPECT_EQ(list.rowCount, 2u);

  Tile_span before = Rows(0, 3, {1, 2});
  EXPECT_FALSE(Tile_span::Clip(Rows(3, 4, {0, 100}), before));
  EXPECT_EQ(before.rowCount, 0u);
  Tile_span partly = Rows(1, 3, {1, 2});
  EXPECT_TRUE(Tile_span::Clip(Rows(3, 4, {0, 100}), partly));
  EXPECT_EQ(partly.firstRow, 3u);
  EXPECT_EQ(partly.rowCount, 1u);
  Tile_span after = Rows(8, 2, {1, 2});
  EXPECT_FALSE(Tile_span::Clip(Rows(0, 7, {0, 100}), after));
}

// An entry is a start and a length: {0, 4} covers columns 0 to 3 and {2, 10} columns 2 to 11, so
// they share {2, 2}. For an empty result only the length is checked, not the start.
TEST(Tile_span, Columns_Are_Cut_To_The_Limit_Of_Each_Row) {
  const struct {
    Tile_span_entry limit;
    Tile_span_entry span;
    Tile_span_entry out;
  } cases[] = {
      {{5, 3}, {2, 10}, {5, 3}},
      {{20, 5}, {2, 10}, {0, 0}},
      {{0, 4}, {2, 10}, {2, 2}},
      {{12, 1}, {2, 10}, {0, 0}},  // starts exactly at the span's end
      {{11, 1}, {2, 10}, {11, 1}},  // the span's last column
  };
  for (const auto &c : cases) {
    Tile_span list = Rows(0, 1, c.span);
    EXPECT_EQ(Tile_span::Clip(Rows(0, 1, c.limit), list), c.out.length != 0);
    EXPECT_EQ(list.spans[0].length, c.out.length);
    if (c.out.length != 0) {
      EXPECT_EQ(list.spans[0].start, c.out.start);
    }
  }
}

// The fog starts at half its end distance, and the scale is one over the depth between them: 1 /
// (331.5 - 165.75) is about 0.006033.
TEST(Fog_range, Comes_From_The_Clip_Distances) {
  platform::Registry registry;
  Engine_options options(registry);
  const Fog_range range = Fog_Range_From_Options(options);
  EXPECT_FLOAT_EQ(range.end, 331.5f);
  EXPECT_FLOAT_EQ(range.start, 165.75f);
  EXPECT_NEAR(range.scale, 0.006033183f, 1e-9f);
}

}  // namespace resource_name_test
