/*
 * Attaches characters to a building and detaches them again, checking which path each is given and
 * how the building counts them. A small game set is written to a temporary folder, mounted and
 * loaded, so that building and characters are made from real blueprints. Spawn paths are shared
 * out by the number of walkers on each, while entry paths leave the counts alone.
 */
#include "core/Game_file_manager.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Task_Blueprint.h"
#include "gameset/Terrain_Blueprint.h"
#include "clientserver/CQuickObjectLookup.h"
#include "objects/Server_Building.h"
#include "objects/Server_Character.h"
#include "tests/core/Temp_Directory.h"
#include "tests/orders/Drawn_Landscape.h"
#include "tests/orders/Spawn_Path_Models.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace attachment_walk_test {

namespace {

class Attachment_Walk_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    root.Write("data.pmp/Quellvane Game Set/Gate.gsf", R"(VERSION 3.1
DECLARE_ATTACHMENT_POINT_TYPE "EE_"
DECLARE_ATTACHMENT_POINT_TYPE "CR_"
TERRAIN "Grass"
END_TERRAIN
CHARACTER "Peasant" "Peasant\"
	CAN_TRAVERSE "Grass"
END_CHARACTER
BUILDING "Gatehouse" "Gatehouse\"
END_BUILDING
)");
    // These files have no content, so the path points that the tests receive cannot come from
    // them.
    for (const char *file : {"Peasant/Default.Anim3", "Gatehouse/Default.Anim3"}) {
      root.Write(std::string("data.pmp/Quellvane Game Set/") + file, "");
    }
    // A fatal failure here skips the test body, but TearDown still runs, so it has to cope with a
    // landscape and a gatehouse that were not made yet.
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    Game_Set::Set_Services(&models);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Gate.gsf")) << Game_Set::Get_Load_Error();
    Drawn_Terrains terrains;
    terrains.grass = Terrain_Blueprint::Registry.Find_By_Name("Grass");
    landscape = std::make_unique<Drawn_Landscape>(std::vector<std::string>(20, std::string(20, '.')), terrains);
    gatehouse = std::make_unique<Server_Building>(40, Building_Blueprint::Registry.Find_By_Name("Gatehouse"));
    gatehouse->Set_Position(Vec3<float>{50.0f, 0.0f, 50.0f}, false);
    // Set up as a new object is: its look, and the model playing.
    gatehouse->Add_Blueprint_Reactions();
  }
  // The objects go before the game set is unloaded, because they were built from its blueprints.
  // The services are reset because they point at a member of this fixture, which is about to die.
  void TearDown() override {
    peasants.clear();
    gatehouse.reset();
    landscape.reset();
    CQuickObjectLookup::Instance().Clear();
    Game_Set::Unload();
    Game_Set::Set_Services(nullptr);
    Delete_Game_File_Manager();
  }

  // Ids count up from 50, clear of the gatehouse's 40. The vector holds pointers, so a reference
  // returned earlier stays valid when it grows.
  Server_Character &Peasant() {
    peasants.push_back(std::make_unique<Server_Character>(50 + static_cast<int32_t>(peasants.size()),
                                                          Character_Blueprint::Registry.Find_By_Name("Peasant")));
    return *peasants.back();
  }
  // The path id the peasant was given; 0 when none.
  int32_t Attach(Server_Character &peasant, const int32_t category) {
    std::vector<Vec2<float>> points;
    int32_t pathId = 0;
    if (!gatehouse->Attach_Child(&peasant, category, points, {50.0f, 50.0f}, pathId)) {
      return 0;
    }
    EXPECT_EQ(peasant.Attachment_Path_Id(), pathId);
    EXPECT_EQ(peasant.Attachment_Parent(), gatehouse.get());
    return pathId;
  }

  Temp_Directory root;
  Spawn_Path_Models models;
  std::unique_ptr<Drawn_Landscape> landscape;
  std::unique_ptr<Server_Building> gatehouse;
  std::vector<std::unique_ptr<Server_Character>> peasants;
};

TEST_F(Attachment_Walk_Test, SpawnPathsAreSharedOutByCountAndEntryPathsAreNotCounted) {
  const int32_t first = Attach(Peasant(), ATTACHMENT_SPAWN);
  const int32_t second = Attach(Peasant(), ATTACHMENT_SPAWN);
  ASSERT_NE(first, 0);
  ASSERT_NE(second, 0);
  EXPECT_NE(first, second);
  const int32_t third = Attach(Peasant(), ATTACHMENT_SPAWN);
  EXPECT_TRUE(third == first || third == second);
  // The first two spawns took different paths with one walker each, so the third has to join one
  // of them and raise its count to 2.
  EXPECT_EQ(gatehouse->Count_Attachments_On_Path(third), 2);

  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_NE(Attach(Peasant(), ATTACHMENT_ENTRY_EXIT), 0);
  }
  // Three peasants spawned but the size is 2: there is one entry for each path in use, not one for
  // each child.
  EXPECT_EQ(gatehouse->Attachment_References().size(), 2u) << "entry paths are shared uncounted";
}

TEST_F(Attachment_Walk_Test, ALeavingChildFreesItsPathAndIsGivenItsPoints) {
  Server_Character &peasant = Peasant();
  const int32_t pathId = Attach(peasant, ATTACHMENT_SPAWN);
  ASSERT_NE(pathId, 0);
  std::vector<Vec2<float>> out;
  ASSERT_TRUE(gatehouse->Detach_Child(&peasant, ATTACHMENT_SPAWN, out, {50.0f, 50.0f}));
  EXPECT_EQ(gatehouse->Count_Attachments_On_Path(pathId), 0);
  // The entry itself must go when its count reaches zero, not stay behind with a count of 0.
  EXPECT_TRUE(gatehouse->Attachment_References().empty());
  EXPECT_FALSE(out.empty());

  // Nothing to gather for a category without declared points.
  EXPECT_FALSE(gatehouse->Detach_Child(&peasant, ATTACHMENT_DELIVERY, out, {50.0f, 50.0f}));
  // The vector still held the points of the detach before, so a failed call has to empty it too.
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(Attach(peasant, ATTACHMENT_POINT_TO_POINT), 0);
}

}  // namespace

}  // namespace attachment_walk_test
