/*
 * Checks terrains, the texture groups they claim, the terrain lists and the mask bits. A game set
 * is loaded first; the terrains then number their texture groups by name, and Rebuild_Texture_Map
 * ties the group numbers of a map to those names. Unloading the set clears both the names and the
 * map.
 */
#include "gameset/Terrain_Blueprint.h"
#include "gameset/Terrain_Blueprint_List.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <string>
#include <vector>

namespace terrain_blueprint_test {

namespace {

// Item indices as passed to Get_Starting_Amount.
enum { FOOD = 0, WOOD = 1 };

const Terrain_Blueprint *Terrain(const char *name) { return Terrain_Blueprint::Registry.Find_By_Name(name); }

}  // namespace

TEST_F(Game_Set_Test, TerrainsReadItemsCostAndTheTextureGroupsTheyClaimFirst) {
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Terrains.gsf"))) << Game_Set::Get_Load_Error();
  const Terrain_Blueprint *const grass = Terrain("Grass");
  const Terrain_Blueprint *const forest = Terrain("Forest");
  const Terrain_Blueprint *const rock = Terrain("Rock");
  // Stops here if a terrain is missing, as the lines below dereference all three.
  ASSERT_TRUE(grass != nullptr && forest != nullptr && rock != nullptr);
  EXPECT_STREQ(grass->Get_Type_Name(), "Terrain");

  // Group numbers run on across the terrains: 0 for Default, 1 and 2 for Grass, 3 for Forest. So 4
  // is the first number without a terrain, and it gives null just as a negative one does.
  EXPECT_EQ(Terrain("Default")->Get_Texture_Groups(), std::vector<int32_t>{0});
  EXPECT_EQ(grass->Get_Texture_Groups(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(forest->Get_Texture_Groups(), std::vector<int32_t>{3});
  EXPECT_EQ(Terrain_Blueprint::Get_Group_Terrain(1), grass);
  EXPECT_EQ(Terrain_Blueprint::Get_Group_Terrain(3), forest);
  EXPECT_EQ(Terrain_Blueprint::Get_Group_Terrain(4), nullptr);
  EXPECT_EQ(Terrain_Blueprint::Get_Group_Terrain(-1), nullptr);

  EXPECT_FLOAT_EQ(grass->Get_Starting_Amount(FOOD), 3.0f);
  EXPECT_EQ(grass->Get_Starting_Items().Get_Values().size(), 1u);
  EXPECT_FLOAT_EQ(forest->Get_Starting_Amount(WOOD), 40.0f);
  EXPECT_EQ(grass->Get_Cost(), 2);
  EXPECT_EQ(forest->Get_Cost(), 0);
  EXPECT_EQ(rock->Get_Cost(), -1);
  EXPECT_EQ(grass->Get_Tooltip_Key(), "GRASS_TIP");
  // 7 is 1 | 2 | 4: between them the three terrains take up the lowest three bits.
  EXPECT_EQ(grass->Get_Mask() | forest->Get_Mask() | rock->Get_Mask(), 7u);
}

TEST_F(Game_Set_Test, MapTextureGroupsFindTheirTerrainOrTheDefaultOne) {
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Terrains.gsf"))) << Game_Set::Get_Load_Error();
  // These numbers are the map's own and need not be in order; only the name leads to a terrain.
  // Case counts: "meadow" leads to Forest and "Meadow" to Grass. Sand is claimed by no terrain and
  // falls back to Default, like a number the map does not have.
  const std::vector<Terrain_Blueprint::Map_Texture_Group> mapGroups = {
      {17, "Lawn"}, {3, "meadow"}, {9, "Sand"}, {4, "Meadow"}};
  Terrain_Blueprint::Rebuild_Texture_Map(mapGroups);
  EXPECT_EQ(Terrain_Blueprint::Find_For_Texture_Group(17), Terrain("Grass"));
  EXPECT_EQ(Terrain_Blueprint::Find_For_Texture_Group(4), Terrain("Grass"));
  EXPECT_EQ(Terrain_Blueprint::Find_For_Texture_Group(3), Terrain("Forest"));
  EXPECT_EQ(Terrain_Blueprint::Find_For_Texture_Group(9), Terrain("Default"));
  EXPECT_EQ(Terrain_Blueprint::Find_For_Texture_Group(-5), Terrain("Default"));

  // Another landscape's database replaces the map whole.
  Terrain_Blueprint::Rebuild_Texture_Map(std::vector<Terrain_Blueprint::Map_Texture_Group>{{3, "Lawn"}});
  // Number 3 meant Forest before the rebuild and 17 meant Grass, so entries left over from the old
  // map would show here.
  EXPECT_EQ(Terrain_Blueprint::Find_For_Texture_Group(3), Terrain("Grass"));
  EXPECT_EQ(Terrain_Blueprint::Find_For_Texture_Group(17), Terrain("Default"));

  Game_Set::Unload();
  // With the set gone there is no Default to fall back on, so the answer is null.
  EXPECT_EQ(Terrain_Blueprint::Find_For_Texture_Group(3), nullptr);
  EXPECT_EQ(Terrain_Blueprint::Texture_Group_Names().Count(), 0);
}

TEST_F(Game_Set_Test, TerrainListsHoldKnownTerrainsOnceAndMustHoldOne) {
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Terrains.gsf"))) << Game_Set::Get_Load_Error();
  const Terrain_Blueprint_List *const list = Terrain_Blueprint_List::Registry.Find_By_Name("Soft Ground");
  ASSERT_NE(list, nullptr);
  EXPECT_STREQ(list->Get_Type_Name(), "Terrain_Blueprint_List");
  ASSERT_EQ(list->Get_Terrains().size(), 2u);
  // Walked in id order, whatever the order of the lines.
  EXPECT_EQ(*list->Get_Terrains().begin(), Terrain("Grass"));
  EXPECT_TRUE(list->Contains(Terrain("Forest")));
  EXPECT_FALSE(list->Contains(Terrain("Rock")));
  EXPECT_FALSE(list->Contains(nullptr));

  // Swamp is defined nowhere in the file written below, and an unknown terrain adds nothing, so
  // the list ends up without a terrain and the load fails.
  const char *const lists[] = {"", "\tUSE_TERRAIN_BLUEPRINT \"Swamp\"\n"};
  for (const char *body : lists) {
    Write_Game_Set_File("Empty_List.gsf", std::string("VERSION 3.1\nTERRAIN_BLUEPRINT_LIST \"Nothing\"\n") + body +
                                              "END_TERRAIN_BLUEPRINT_LIST\n");
    EXPECT_FALSE(Game_Set::Load_Or_Reuse(Path("Empty_List.gsf"))) << body;
    // The error has to name the list, so that the faulty block can be found.
    EXPECT_NE(Game_Set::Get_Load_Error().find("Nothing"), std::string::npos) << Game_Set::Get_Load_Error();
  }
}

TEST_F(Game_Set_Test, OnlySixtyFourTerrainsGetABitOfTheirOwn) {
  std::string text = "VERSION 3.1\n";
  // One terrain more than a 64-bit mask has bits, T0 to T64.
  for (int32_t i = 0; i < 65; ++i) {
    text += "TERRAIN \"T" + std::to_string(i) + "\"\nEND_TERRAIN\n";
  }
  Write_Game_Set_File("Many_Terrains.gsf", text);
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Many_Terrains.gsf"))) << Game_Set::Get_Load_Error();
  EXPECT_EQ(Terrain("T0")->Get_Mask(), 1u);
  EXPECT_EQ(Terrain("T1")->Get_Mask(), 2u);
  // The cast comes before the shift because shifting a plain int by 63 is undefined.
  EXPECT_EQ(Terrain("T63")->Get_Mask(), uint64_t(1) << 63);
  // The terrain beyond the last bit still loads, but its mask is 0 and overlaps with no other
  // mask.
  EXPECT_EQ(Terrain("T64")->Get_Mask(), 0u);
}

}  // namespace terrain_blueprint_test
