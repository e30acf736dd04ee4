/*
 * Checks how bitmaps become device textures: the side, level count and pixel format the driver
 * asks for, and the pixels it then loads into the levels. A test shapes the recording system or
 * the options, makes a driver, creates a texture through it and reads the resulting calls back
 * from the shared log by name. The assertions pick call arguments by index, so they depend on the
 * order in which the recorder stores them. In a memory load, argument 1 is the level, 2 to 5 are
 * the destination's left, top, right and bottom, and 12 is the filter.
 */
#include "Driver_Fixture.h"

#include "v/Rasteriser/DirectX_8/DirectX_8_Dynamic_texture.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Texture.h"
#include "v/Structures/Bitmap.h"

namespace directx_8_texture_test {

namespace {

using platform::Surface_Format;

// Starts from the 32-bit colour format and overrides only the pixel size, so a 16-bit bitmap keeps
// whatever else Colour_32 set.
Bitmap Colour_Bitmap(const uint32_t width, const uint32_t height, const bool alpha, const uint32_t bits = 32) {
  Pixel_format format = Pixel_format::Colour_32(alpha);
  format.bits_per_pixel = bits;
  Bitmap bitmap;
  bitmap.Allocate(width, height, format);
  bitmap.Fill(0x80);
  return bitmap;
}

class Texture_Test : public Driver_Fixture {
 protected:
  // The size, level count and format of the last texture asked of the device.
  std::vector<uint32_t> Created() const {
    // With no creation in the log the list is empty: comparing it whole just fails, but indexing
    // it needs a creation first.
    const auto *call = Last("Create_Texture");
    return call == nullptr ? std::vector<uint32_t>{} : std::vector<uint32_t>{call->args[0], call->args[1],
                                                                              call->args[2], call->args[4]};
  }
  static uint32_t F(const Surface_Format format) { return static_cast<uint32_t>(format); }

  // Adds to the formats already on offer instead of replacing them, so the uncompressed ones
  // remain as fallbacks.
  void Offer_Dxt() {
    for (const Surface_Format f : {Surface_Format::Dxt1, Surface_Format::Dxt2, Surface_Format::Dxt3,
                                   Surface_Format::Dxt4, Surface_Format::Dxt5}) {
      System().textureFormats.push_back(f);
    }
  }
};

}  // namespace

// The larger side is rounded up and used for both: 100 x 60 becomes 128 x 128, while 64 x 64
// already fits and keeps its side.
TEST_F(Texture_Test, Sides_Become_Square_Powers_Of_Two_And_Only_Then_Are_Resampled) {
  DirectX_8::Driver &driver = Make_Driver();
  auto wide = driver.create_texture(Colour_Bitmap(100, 60, false), 0, 0, 1, 1);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(Created(), (std::vector<uint32_t>{128, 128, 1, F(Surface_Format::R5G6B5)}));
  const auto *load = Last("Texture.Load_From_Memory");
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load->args[4], 128u);  // the resampled bitmap fills the level
  EXPECT_EQ(load->args[5], 128u);

  auto square = driver.create_texture(Colour_Bitmap(64, 64, false), 0, 0, 1, 1);
  ASSERT_NE(square, nullptr);
  EXPECT_EQ(Created()[0], 64u);
}

TEST_F(Texture_Test, Formats_Follow_The_Class_And_The_Options) {
  options.convert_32_bit_textures_to_16_bit = 0;
  // One row per choice. Class 0 takes a compressed format when one is offered, classes 1 and 2
  // stay uncompressed, and class 3 falls back to an uncompressed format when none is offered.
  // Conversion to 16 bits affects class 0 but not class 2, and a compressed format wins over it.
  struct Case {
    bool dxt;
    bool alpha;
    uint32_t bits;
    int32_t formatClass;
    bool convert;
    Surface_Format expected;
  } cases[] = {
      {true, false, 32, 0, false, Surface_Format::Dxt1},
      {true, false, 32, 1, false, Surface_Format::R8G8B8},
      {true, false, 32, 2, false, Surface_Format::R8G8B8},
      {true, true, 32, 0, false, Surface_Format::Dxt2},
      {true, true, 16, 1, false, Surface_Format::A4R4G4B4},
      {false, false, 32, 3, false, Surface_Format::R8G8B8},  // compressed only, none offered
      {false, false, 32, 0, false, Surface_Format::R8G8B8},
      {false, false, 16, 0, false, Surface_Format::R5G6B5},
      {false, true, 32, 0, false, Surface_Format::A8R8G8B8},
      {false, false, 32, 0, true, Surface_Format::R5G6B5},
      {false, true, 32, 0, true, Surface_Format::A4R4G4B4},
      {false, false, 32, 2, true, Surface_Format::R8G8B8},
      {true, false, 32, 0, true, Surface_Format::Dxt1},
  };
  for (const Case &c : cases) {
    // Without a new system, the compressed formats pushed for one row would still be on offer in
    // the next.
    Fresh();
    if (c.dxt) {
      Offer_Dxt();
    }
    DirectX_8::Driver &driver = Make_Driver();
    // Set once the driver exists, so the first converting row passes only if the option is read
    // when the format is chosen, not when the driver is made.
    options.convert_32_bit_textures_to_16_bit = c.convert ? 1 : 0;
    EXPECT_EQ(DirectX_8::Choose_Texture_Format(driver, Colour_Bitmap(8, 8, c.alpha, c.bits), c.formatClass),
              c.expected)
        << c.dxt << c.alpha << c.bits << c.formatClass << c.convert;
  }
}

TEST_F(Texture_Test, A_Bitmap_No_Offered_Format_Can_Hold_Makes_No_Texture) {
  System().textureFormats = {Surface_Format::R5G6B5};
  DirectX_8::Driver &driver = Make_Driver();
  Bitmap mask = Bitmap::Create_Mask(16);
  EXPECT_EQ(driver.create_texture(mask, 0, 0, 0, 1), nullptr);
  // The refusal comes before the device is asked for anything. The colour bitmap that follows
  // succeeds on the same driver, so the null result is due to the mask's format.
  EXPECT_EQ(log->Count("Create_Texture"), 0u);
  EXPECT_NE(driver.create_texture(Colour_Bitmap(16, 16, false), 0, 0, 0, 1), nullptr);
}

// For kind 2 the count covers the sides down to eight: 256, 128, 64, 32, 16 and 8 make six levels,
// and a side of 8 makes one. A side of 4 yields 0, which Direct3D takes as a request for the whole
// chain, just as for the other kinds.
TEST_F(Texture_Test, Limited_Chains_Stop_At_Eight_And_Other_Kinds_Ask_For_The_Whole_Chain) {
  DirectX_8::Driver &driver = Make_Driver();
  const struct {
    uint32_t side;
    int32_t kind;
    uint32_t levels;
  } cases[] = {{256, 2, 6}, {4, 2, 0}, {8, 2, 1}, {256, 0, 0}, {256, 3, 0}};
  for (const auto &c : cases) {
    ASSERT_NE(driver.create_texture(Colour_Bitmap(c.side, c.side, false), 1, c.kind, 1, 0), nullptr);
    EXPECT_EQ(Created()[2], c.levels) << c.side << " kind " << c.kind;
  }
  // Turning the option off on a driver already in use still reduces the next texture to its top
  // level.
  options.enable_mipmaps = 0;
  ASSERT_NE(driver.create_texture(Colour_Bitmap(256, 256, false), 1, 0, 1, 0), nullptr);
  EXPECT_EQ(Created()[2], 1u);
}

TEST_F(Texture_Test, Lower_Levels_Are_Box_Filtered_From_The_Level_Above) {
  DirectX_8::Driver &driver = Make_Driver();
  auto texture = driver.create_texture(Colour_Bitmap(8, 8, true), 1, 0, 1, 0);
  ASSERT_NE(texture, nullptr);
  const auto levels = log->Find("Texture.Load_From_Level");
  // An 8 x 8 top level leaves 4, 2 and 1 to fill, hence three loads, each reading the level just
  // above.
  ASSERT_EQ(levels.size(), 3u);
  // level, destination, source level, source rectangle, filter
  EXPECT_EQ(levels[0]->args, (std::vector<uint32_t>{levels[0]->args[0], 1, 0, 0, 4, 4, 0, 0, 0, 8, 8, 5}));
  EXPECT_EQ(levels[2]->args, (std::vector<uint32_t>{levels[2]->args[0], 3, 0, 0, 1, 1, 2, 0, 0, 2, 2, 5}));
  const auto *top = Last("Texture.Load_From_Memory");
  EXPECT_EQ(top->args[6], F(Surface_Format::A8R8G8B8));
  EXPECT_EQ(top->args[7], 32u);
}

TEST_F(Texture_Test, Normal_Map_And_Bordered_Levels_Are_Halved_Bitmaps) {
  DirectX_8::Driver &driver = Make_Driver();
  for (const int32_t kind : {1, 3}) {
    // Cleared so that the counts below belong to one kind at a time.
    log->Clear();
    ASSERT_NE(driver.create_texture(Colour_Bitmap(4, 4, false), 1, kind, 1, 0), nullptr);
    // These kinds upload a separately halved bitmap for each level: sides 4, 2 and 1 give three
    // memory loads. The last goes to level 2, one pixel wide, and is point filtered because no
    // scaling is left to do.
    const auto loads = log->Find("Texture.Load_From_Memory");
    ASSERT_EQ(loads.size(), 3u) << kind;
    EXPECT_EQ(loads[2]->args[1], 2u);
    EXPECT_EQ(loads[2]->args[4], 1u);
    EXPECT_EQ(loads[2]->args[12], static_cast<uint32_t>(platform::Load_Filter::Point));
    EXPECT_EQ(log->Count("Texture.Load_From_Level"), 0u);
  }
}

TEST_F(Texture_Test, A_Dynamic_Texture_Reports_The_Side_It_Got_And_Survives_A_Release) {
  DirectX_8::Driver &driver = Make_Driver();
  // Both sizes are passed by reference and overwritten: the larger, 300, rounds up to 512 and
  // applies to both sides.
  uint32_t width = 300;
  uint32_t height = 200;
  auto dynamic = driver.create_dynamic_texture(width, height, 4, 0, 0);
  ASSERT_NE(dynamic, nullptr);
  EXPECT_EQ(width, 512u);
  EXPECT_EQ(height, 512u);
  EXPECT_EQ(Created()[3], F(Surface_Format::A4R4G4B4));  // 32-bit converted by default
  dynamic->Release_Device_Texture();
  EXPECT_EQ(dynamic->Get_Texture(), nullptr);
  const size_t loads = log->Count("Texture.Load_From_Memory");
  // With the device texture released, an upload is dropped without reaching the device, so the
  // load count must not move. Uploads work again after the texture is recreated.
  dynamic->Upload_Region(Colour_Bitmap(4, 4, true), {0, 0, 4, 4}, 0, 0);
  EXPECT_EQ(log->Count("Texture.Load_From_Memory"), loads);
  dynamic->Recreate_Device_Texture();
  EXPECT_NE(dynamic->Get_Texture(), nullptr);
  dynamic->Upload_Region(Colour_Bitmap(4, 4, true), {0, 0, 4, 4}, 8, 8);
  EXPECT_EQ(Last("Texture.Load_From_Memory")->args[2], 8u);

  uint32_t w = 4;
  uint32_t h = 4;
  EXPECT_EQ(driver.create_dynamic_texture(w, h, 5, 0, 0), nullptr);
}

TEST_F(Texture_Test, Sprite_Pages_Are_One_Level_Of_Their_Side_With_Nothing_Uploaded) {
  DirectX_8::Driver &driver = Make_Driver();
  // The 1 x 1 bitmap supplies the format only; the side comes from the 256, and none of the
  // bitmap's pixels are loaded.
  auto page = DirectX_8::Texture::Create_Page(driver, 256, Colour_Bitmap(1, 1, true), 0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Created(), (std::vector<uint32_t>{256, 256, 1, F(Surface_Format::A4R4G4B4)}));
  EXPECT_EQ(log->Count("Texture.Load_From_Memory"), 0u);
  page->Upload(Colour_Bitmap(16, 8, true), 32, 64, nullptr);
  const auto *load = Last("Texture.Load_From_Memory");
  ASSERT_NE(load, nullptr);
  // A 16 x 8 bitmap placed at 32, 64 must end at 32 + 16 = 48 and 64 + 8 = 72, with no stretching.
  EXPECT_EQ((std::vector<uint32_t>(load->args.begin() + 2, load->args.begin() + 6)),
            (std::vector<uint32_t>{32, 64, 48, 72}));
}

}  // namespace directx_8_texture_test
