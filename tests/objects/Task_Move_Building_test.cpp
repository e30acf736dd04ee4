/*
 * Checks that a move order given to a character inside a building takes it out along a free exit
 * path before it walks to its destination. The fixture loads a small game set from a temporary
 * directory and puts a house at (50, 50) on a landscape of twenty by twenty tiles. Peasants are
 * attached to the house by category, and the order's task, its path sequencer and the house's
 * count of walkers per path are then compared.
 */
#include "core/Game_file_manager.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Task_Blueprint.h"
#include "gameset/Terrain_Blueprint.h"
#include "clientserver/CQuickObjectLookup.h"
#include "objects/Server_Building.h"
#include "objects/Server_Character.h"
#include "orders/Order_Parameters.h"
#include "orders/Path_Request_Queue.h"
#include "orders/Path_Sequencer.h"
#include "orders/Server_Order.h"
#include "objects/Task_Move.h"
#include "tests/core/Temp_Directory.h"
#include "tests/orders/Drawn_Landscape.h"
#include "tests/orders/Spawn_Path_Models.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace task_move_building_test {

namespace {

using Points = std::vector<Vec2<float>>;

class Task_Move_Building_Test : public ::testing::Test {
 protected:
  // The order of steps matters: the files are written before the file manager mounts the
  // directory, the models are set before the game set loads, and the blueprints are looked up only
  // after loading.
  void SetUp() override {
    root.Write("data.pmp/Quellvane Game Set/House.gsf", R"(VERSION 3.1
DECLARE_ATTACHMENT_POINT_TYPE "EE_"
DECLARE_ATTACHMENT_POINT_TYPE "CR_"
TERRAIN "Grass"
END_TERRAIN
ORDER "Command Move"
	CLASS_TYPE MOVE
	USE_TASK "Move"
END_ORDER
TASK "Move"
	CLASS_TYPE MOVE
END_TASK
CHARACTER "Peasant" "Peasant\"
	CAN_TRAVERSE "Grass"
END_CHARACTER
BUILDING "House" "House\"
END_BUILDING
)");
    // Empty animation files are enough here, since the test looks only at positions and paths.
    for (const char *file : {"Peasant/Default.Anim3", "House/Default.Anim3"}) {
      root.Write(std::string("data.pmp/Quellvane Game Set/") + file, "");
    }
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    Game_Set::Set_Services(&models);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "House.gsf")) << Game_Set::Get_Load_Error();
    Drawn_Terrains terrains;
    terrains.grass = Terrain_Blueprint::Registry.Find_By_Name("Grass");
    landscape = std::make_unique<Drawn_Landscape>(std::vector<std::string>(20, std::string(20, '.')), terrains);
    house = std::make_unique<Server_Building>(40, Building_Blueprint::Registry.Find_By_Name("House"));
    house->Set_Position(Vec3<float>{50.0f, 0.0f, 50.0f}, false);
    house->Add_Blueprint_Reactions();
  }
  // Takes things down in the reverse of their dependence. The order points at a peasant, so it
  // goes first; path requests are cancelled while their peasants still exist; the game set is
  // unloaded once no object uses its blueprints.
  void TearDown() override {
    order.reset();
    for (const auto &peasant : peasants) {
      Path_Request_Queue::Instance().Cancel_Requests_Of(*peasant);
    }
    peasants.clear();
    house.reset();
    landscape.reset();
    CQuickObjectLookup::Instance().Clear();
    Game_Set::Unload();
    Game_Set::Set_Services(nullptr);
    Delete_Game_File_Manager();
  }

  // Makes a peasant with the next id from 50 on, at the house's own position, and attaches it
  // under the category. It returns a reference, so the checks inside are EXPECT: an ASSERT works
  // only in a function returning void. The reference stays good when the vector grows, because the
  // peasants are held by pointer.
  Server_Character &Peasant_In_The_House(const int32_t category) {
    peasants.push_back(std::make_unique<Server_Character>(50 + static_cast<int32_t>(peasants.size()),
                                                          Character_Blueprint::Registry.Find_By_Name("Peasant")));
    Server_Character &peasant = *peasants.back();
    peasant.Set_Position(Vec3<float>{50.0f, 0.0f, 50.0f}, false);
    Points points;
    int32_t pathId = 0;
    EXPECT_TRUE(house->Attach_Child(&peasant, category, points, {50.0f, 50.0f}, pathId));
    return peasant;
  }

  Temp_Directory root;
  Spawn_Path_Models models;
  std::unique_ptr<Drawn_Landscape> landscape;
  std::unique_ptr<Server_Building> house;
  std::vector<std::unique_ptr<Server_Character>> peasants;
  std::unique_ptr<Server_Order> order;
};

TEST_F(Task_Move_Building_Test, APeasantInAHouseLeavesAlongAFreeWayOutBeforeWalkingOn) {
  // Another one already stands on the west way out, so the east one is free.
  Peasant_In_The_House(ATTACHMENT_SPAWN);
  Server_Character &peasant = Peasant_In_The_House(ATTACHMENT_ENTRY_EXIT);
  // Taken before the order starts, to show later that the leaving peasant did not touch this
  // path's count.
  const int32_t westCount = house->Count_Attachments_On_Path(peasants.front()->Attachment_Path_Id());
  order = std::make_unique<Server_Order>(Order_Blueprint::Registry.Find_By_Name("Command Move"), 0, &peasant);
  Order_Parameters parameters;
  parameters.destination = {80.0f, 60.0f};
  ASSERT_TRUE(order->Create_Tasks(parameters));
  order->Start();

  // The cast holds because "Command Move" uses a task of class type MOVE.
  const auto &task = static_cast<const Task_Move &>(*order->Current_Task());
  ASSERT_EQ(task.State(), PROCESS_ACTIVE);
  EXPECT_EQ(peasant.Attachment_Parent(), nullptr);
  // The way out is walked first: its last point starts the route.
  EXPECT_EQ(peasant.Approach_Points(), (Points{{55.0f, 50.0f}}));
  // The exit runs east from the house at x 50: (55, 50) is the approach, and (57, 50) is its last
  // point and the first of the route to (80, 60).
  EXPECT_EQ(peasant.Destination_Points(), (Points{{57.0f, 50.0f}, {80.0f, 60.0f}}));
  // The walk has it now; the house counts no walker on the east way.
  EXPECT_TRUE(order->Get_Path_Sequencer()->Exit_Points_Empty());
  EXPECT_EQ(house->Count_Attachments_On_Path(peasants.front()->Attachment_Path_Id()), westCount);
  // Every path but the first peasant's must be back at zero, otherwise the house would go on
  // treating a way out as taken.
  for (const auto &[pathId, count] : house->Attachment_References()) {
    if (pathId != peasants.front()->Attachment_Path_Id()) {
      EXPECT_EQ(count, 0) << pathId;
    }
  }
}

}  // namespace

}  // namespace task_move_building_test
