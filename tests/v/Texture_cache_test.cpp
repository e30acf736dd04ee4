/*
 * Checks how the texture cache shares, releases and rebuilds device textures, using small files in
 * a temporary data folder and a driver whose calls are logged. Each test makes its own cache on
 * the fixture's display and reads results two ways: from the entries the cache hands out, and from
 * the logged calls, which show what reached the device.
 */
#include "Driver_Fixture.h"
#include "Texture_Files.h"
#include "tests/v/Bitmap_Fixtures.h"

#include "v/Rasteriser/DirectX_8/DirectX_8_Texture.h"
#include "v/Rasteriser/DirectX_8/Texture_cache.h"
#include "v/Structures/Bitmap.h"

namespace texture_cache_test {

namespace {

class Texture_cache_Test : public Driver_Fixture {
 protected:
  void SetUp() override {
    // A failed assertion here ends SetUp, and the test body is then not run.
    ASSERT_TRUE(files.Mounted());
    files.Write_Tga("Textures/Grass.tga", 16, 16, 0x208020);
    files.Write_Tga("Textures/Rock.tga", 8, 8, 0x808080);
    Make_Driver();
  }

  Texture_Files files;
};

}  // namespace

TEST_F(Texture_cache_Test, Names_In_Other_Case_And_Slashes_Share_One_Entry_Until_The_Last_Release) {
  Texture_cache cache(*display);
  Cached_texture *first = cache.Load("textures/grass.tga", 0, 0, 1, 1);
  ASSERT_NE(first, nullptr);
  // Differs from the first load in case, slashes and settings, so a cache keyed by any of them
  // would make a second entry.
  Cached_texture *second = cache.Load("TEXTURES\\Grass.TGA", 1, 1, 0, 0);
  EXPECT_EQ(second, first);
  EXPECT_EQ(first->Reference_Count(), 2);
  EXPECT_EQ(first->Name(), "TEXTURES\\GRASS.TGA");
  // The first load's settings stand: no normal map was made.
  EXPECT_EQ(first->Mip_Kind(), 0);
  EXPECT_EQ(log->Count("Create_Texture"), 1u);

  // Release takes the handle by reference and nulls it; the device texture goes only with the call
  // that drops the count from 1 to 0.
  cache.Release(second);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(cache.Entry_Count(), 1u);
  EXPECT_EQ(log->Count("Texture.Release"), 0u);
  cache.Release(first);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(cache.Entry_Count(), 0u);
  EXPECT_EQ(log->Count("Texture.Release"), 1u);
  cache.Release(first);  // an empty handle
}

TEST_F(Texture_cache_Test, A_File_That_Does_Not_Load_Gives_No_Entry) {
  Texture_cache cache(*display);
  EXPECT_EQ(cache.Load("Textures\\Missing.tga", 0, 0, 1, 1), nullptr);
  EXPECT_EQ(cache.Entry_Count(), 0u);
}

TEST_F(Texture_cache_Test, A_Reset_Keeps_Handles_And_Reloads_Only_Files) {
  Texture_cache cache(*display);
  Cached_texture *grass = cache.Load("Textures\\Grass.tga", 0, 0, 1, 1);
  Cached_texture *rock = cache.Load("Textures\\Rock.tga", 0, 0, 1, 1);
  Bitmap page;
  page.Allocate(32, 32, Pixel_format::Colour_32(true));
  // Made from a bitmap in memory, so the cache has no file to rebuild it from.
  Cached_texture *handed = cache.Add_Texture(display->Driver()->create_texture(page, 0, 0, 0, 1), 0, 0, 0, 1);
  ASSERT_NE(grass, nullptr);
  ASSERT_NE(rock, nullptr);
  ASSERT_NE(handed, nullptr);

  cache.Release_All();
  EXPECT_EQ(grass->Texture(), nullptr);
  EXPECT_EQ(rock->Texture(), nullptr);
  EXPECT_EQ(handed->Texture(), nullptr);
  EXPECT_EQ(log->Count("Texture.Release"), 3u);

  cache.Reload_All();
  EXPECT_NE(grass->Texture(), nullptr);
  EXPECT_NE(rock->Texture(), nullptr);
  // The entry outlives its lost texture and is still counted until its handle is released, which
  // takes the cache from 3 entries to 2.
  EXPECT_EQ(handed->Texture(), nullptr);
  EXPECT_EQ(grass->Reference_Count(), 1);
  EXPECT_EQ(cache.Entry_Count(), 3u);
  cache.Release(handed);
  EXPECT_EQ(cache.Entry_Count(), 2u);
}

TEST_F(Texture_cache_Test, Height_Maps_Become_Normal_Maps) {
  Texture_cache cache(*display);
  using namespace bitmap_fixtures;
  std::vector<uint8_t> pcx = Pcx_Header(1, 1, 1, 2);
  Append(pcx, {0x05, 0x00});
  Append_Pcx_Palette(pcx);
  files.Write("Textures/Rock_BumpMap.pcx", std::string(pcx.begin(), pcx.end()));
  Cached_texture *bumps = cache.Load("Textures\\Rock_BumpMap.pcx", 1, 1, 2, 1);
  ASSERT_NE(bumps, nullptr);
  // Heights are one byte a texel; only their normal map, in colour, reaches the device.
  EXPECT_EQ(Last("Texture.Load_From_Memory")->args[6], static_cast<uint32_t>(platform::Surface_Format::X8R8G8B8));
  // Colour heights make no normal map and so no texture.
  EXPECT_EQ(cache.Load("Textures\\Grass.tga", 1, 1, 2, 1), nullptr);
}

}  // namespace texture_cache_test
