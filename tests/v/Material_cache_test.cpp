/*
 * Checks how materials are described from a texture's name and the map files beside it, and how
 * the cache shares, separates and releases them. Setup puts one texture on disk and makes a
 * driver, whose display owns the cache. Some tests inspect a description alone, while others take
 * counted handles and give them back. The last two look at the standard materials that a new
 * driver brings with it, with and without a blending ability.
 */
#include "Driver_Fixture.h"
#include "Texture_Files.h"

#include "v/Rasteriser/DirectX_8/DirectX_8_Renderers.h"
#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Rasteriser/DirectX_8/Material_description.h"

namespace material_cache_test {

namespace {

class Material_cache_Test : public Driver_Fixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.Mounted());
    files.Write_Tga("Mesh/T.tga", 8, 8, 0x404040);
    Make_Driver();
  }

  // Stops at the description, so the maps chosen can be examined without building a material or
  // loading the map files.
  Material_description Describe(const std::string &name) {
    return display->Materials().Describe_Base_Name(name, false, false, true, true);
  }
  // The content is a dummy, because maps are found by file name when a material is described.
  void Put(const std::string &name) { files.Write("Mesh/" + name, "x"); }

  Texture_Files files;
};

}  // namespace

// A normal map and a diffuse map beside the texture are picked up together. When both kinds of
// diffuse file exist, the pcx replaces the tga found earlier.
TEST_F(Material_cache_Test, Maps_Beside_A_Texture_Are_Found_And_Chosen) {
  EXPECT_TRUE(Describe("Mesh\\T.tga").normal_map.empty());
  Put("T_NormalMap.pcx");
  Put("T_DiffuseMap.tga");
  Material_description found = Describe("Mesh\\T.tga");
  EXPECT_EQ(found.normal_map, "Mesh\\T_NormalMap.pcx");
  EXPECT_EQ(found.diffuse_map, "Mesh\\T_DiffuseMap.tga");
  EXPECT_TRUE(found.bump_map.empty());
  EXPECT_EQ(found.flags, 0x36u);
  EXPECT_EQ(found.layers.at(0).layer_flags, 0x03u);

  Put("T_BumpMap.pcx");
  Put("T_DiffuseMap.pcx");
  found = Describe("Mesh\\T.tga");
  EXPECT_TRUE(found.bump_map.empty());  // dropped beside a normal map
  EXPECT_EQ(found.diffuse_map, "Mesh\\T_DiffuseMap.pcx");

  // With bump maps switched off the files are still there, but neither the normal map nor its
  // diffuse partner may be reported.
  options.enable_bump_maps = 0;
  found = Describe("Mesh\\T.tga");
  EXPECT_TRUE(found.normal_map.empty());
  EXPECT_TRUE(found.diffuse_map.empty());
}

TEST_F(Material_cache_Test, A_Bright_Map_Alone_Or_A_Short_Name_Gets_No_Maps) {
  Put("T_BrightMap.tga");
  EXPECT_TRUE(Describe("Mesh\\T.tga").bright_map.empty());
  files.Write("a_NormalMap.pcx", "x");
  files.Write("a_DiffuseMap.pcx", "x");
  // Four characters, extension included, are too few for a base name, so the two maps written
  // above are passed over.
  EXPECT_TRUE(Describe("a.pc").normal_map.empty());
  files.Write("ab_NormalMap.pcx", "x");
  files.Write("ab_DiffuseMap.pcx", "x");
  EXPECT_EQ(Describe("ab.pc").normal_map, "ab_NormalMap.pcx");  // five characters: a base
}

TEST_F(Material_cache_Test, Material_Files_Are_Refused) {
  Material_cache &cache = display->Materials();
  // Refusal goes by the extension, long or short, and gives null. The tga of the same base name,
  // fetched below, is accepted.
  EXPECT_EQ(cache.Get_By_File_Name("Mesh\\T.material", false, false), nullptr);
  EXPECT_EQ(cache.Get_By_File_Name("Mesh\\T.MAT", false, false), nullptr);
  Cached_material *sky = cache.Get_By_File_Name("Mesh\\T.tga", false, false);
  EXPECT_NE(sky, nullptr);
  cache.Release(sky);
}

TEST_F(Material_cache_Test, Equal_Materials_Are_Shared_Until_The_Last_Release) {
  Material_cache &cache = display->Materials();
  // The driver has already put its standard materials into the cache, so the counts below are
  // relative to this number.
  const size_t before = cache.Entry_Count();
  Cached_material *first = cache.Get_By_Base_Name("Mesh\\T.tga", false, false, true, true, nullptr, 0, 0, 0, nullptr, 1);
  // Case and the direction of the slash do not make a different name, so this call returns the
  // first material with one more reference.
  Cached_material *second = cache.Get_By_Base_Name("MESH/t.tga", false, false, true, true, nullptr, 0, 0, 0, nullptr, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(second, first);
  EXPECT_EQ(first->Reference_Count(), 2);
  EXPECT_EQ(cache.Entry_Count(), before + 1);
  // Sharing reaches down to the texture, which is loaded once for both handles.
  EXPECT_EQ(cache.Textures().Entry_Count(), 1u);
  cache.Release(second);
  EXPECT_EQ(cache.Entry_Count(), before + 1);
  cache.Release(first);
  // Release clears the handle passed to it, and the entry leaves the cache with the last
  // reference.
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(cache.Entry_Count(), before);
}

TEST_F(Material_cache_Test, Water_And_Plain_Materials_Of_Equal_Blocks_Are_Not_Shared) {
  Material_cache &cache = display->Materials();
  Cached_material *plain = cache.Get_By_Base_Name("Mesh\\T.tga", false, false, true, true, nullptr, 0, 0, 0, nullptr, 1);
  // The 1 among the number arguments is what asks for water; otherwise the call matches the plain
  // one.
  Cached_material *water = cache.Get_By_Base_Name("Mesh\\T.tga", false, false, true, true, nullptr, 0, 1, 0, nullptr, 1);
  options.water_detail_level = 0;  // without water detail the water block equals the plain one
  Cached_material *flat = cache.Get_By_Base_Name("Mesh\\T.tga", false, false, true, true, nullptr, 0, 1, 0, nullptr, 1);
  // Being water has to be part of the identity in the cache. If the state blocks alone were
  // compared, the flat water would be handed the plain material.
  EXPECT_NE(water, plain);
  EXPECT_NE(flat, plain);
  // Serials grow in the order in which materials are made.
  EXPECT_LT(plain->Serial(), water->Serial());
  // Goes through pointers to the handles, because Release changes the handle itself.
  for (Cached_material **handle : {&plain, &water, &flat}) {
    cache.Release(*handle);
  }
}

TEST_F(Material_cache_Test, Standard_Materials_Are_Fetched_With_The_Driver) {
  // Standard materials are numbered from 1, so the loop includes the count itself.
  for (uint32_t n = 1; n <= Display_system::STANDARD_MATERIAL_COUNT; ++n) {
    EXPECT_NE(display->Standard_Material(n), nullptr) << n;
  }
  // With the default device the shadow blob, number 5, has a material of its own and dynamic
  // shadows stay on.
  EXPECT_NE(display->Standard_Material(5), display->Standard_Material(1));
  EXPECT_EQ(options.enable_dynamic_shadows.Get(), 1);
}

TEST_F(Material_cache_Test, Without_Darkening_Blends_The_Plain_Material_Stands_In_For_The_Shadow_Blob) {
  Fresh();
  // The ability is removed before the driver is made, since the choice of standard materials
  // happens during its creation. The fixture's setup has already made one driver, hence the fresh
  // start.
  System().adapters[0].devices[0].destBlendCaps &= ~platform::Blend_Caps::INV_SRC_COLOUR;
  Make_Driver();
  EXPECT_EQ(display->Standard_Material(5), display->Standard_Material(1));
  // Falling back also switches the option off, so dynamic shadows are not attempted with a
  // material that cannot darken.
  EXPECT_EQ(options.enable_dynamic_shadows.Get(), 0);
}

}  // namespace material_cache_test
