/*
 * Checks that a terrain texture set takes its materials from the cache through the source and
 * gives them back. The fixture writes two texture files and makes a driver; the test then builds a
 * set over three paths, compares the materials in both forms, and counts cache entries before,
 * during and after the set's life.
 */
#include "terrain/Material_cache_terrain_source.h"
#include "terrain/Terrain_texture_set.h"
#include "tests/v/Driver_Fixture.h"
#include "tests/v/Texture_Files.h"
#include "v/Rasteriser/DirectX_8/Material_cache.h"

namespace material_cache_terrain_source_test {

namespace {

class Material_Cache_Terrain_Source : public Driver_Fixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.Mounted());
    files.Write_Tga("Maps/Terrain/Grass.tga", 8, 8, 0x30A030);
    files.Write_Tga("Maps/Terrain/Dirt.tga", 8, 8, 0x806040);
    Make_Driver();
  }
  Texture_Files files;
};

TEST_F(Material_Cache_Terrain_Source, Each_Texture_File_Gets_Two_Terrain_Materials_Released_With_The_Set) {
  Material_cache &cache = display->Materials();
  const size_t before = cache.Entry_Count();
  Material_cache_terrain_source source(cache);
  Terrain_texture_set::Setup setup;
  setup.source = &source;
  // The third path differs from the first only in letter case, so slots 0 and 2 share materials
  // only if names match regardless of case.
  setup.texturePaths = {"Maps\\Terrain\\Grass.tga", "Maps\\Terrain\\Dirt.tga", "Maps\\Terrain\\GRASS.tga"};
  setup.skyDirectory = "Maps\\Sky\\";
  setup.databaseDirectory = "Maps\\Terrain\\";
  setup.terrainTitle = "None";
  {
    // The set has a block of its own so that its destructor runs before the last count.
    Terrain_texture_set set(setup);
    ASSERT_EQ(set.Material_Count(), 3u);
    for (size_t i = 0; i < 3; i++) {
      EXPECT_NE(set.First_Form()[i], nullptr) << i;
      EXPECT_NE(set.Second_Form()[i], nullptr) << i;
    }
    // One file named twice shares its materials.
    EXPECT_EQ(set.First_Form()[0], set.First_Form()[2]);
    EXPECT_NE(set.First_Form()[0], set.First_Form()[1]);
    EXPECT_GT(cache.Entry_Count(), before);
  }
  EXPECT_EQ(cache.Entry_Count(), before);
}

}  // namespace

}  // namespace material_cache_terrain_source_test
