#include "clientserver/Tick_Source.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Missile_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "objects/Server_Character.h"
#include "objects/Server_Missile.h"
#include "orders/Order_Parameters.h"
#include "orders/Server_Order.h"
#include "objects/Task_Missile.h"
#include "players/Server_Level.h"
#include "players/Server_Object_Kinds.h"
#include "players/Server_Player.h"
#include "terrain/Landscape.h"
#include "tests/objects/Physical_Test_Fixture.h"
#include "tests/terrain/Test_Server_Landscape.h"

#include <memory>
#include <string>

namespace task_missile_sweep_test {

namespace {

// Fast arrows fly almost flat, a unit or two above the ground: low enough to
// meet the two-unit bodies of the models on their way. Characters let
// their friends' missiles through, so the bodies are the enemy's; the
// "Ghost" lets every missile through.
constexpr const char *SWEEP_SET = R"(VERSION 3.1
NAME "Sweep"
DECLARE_ITEM "Hit Point Capacity"

DIPLOMATIC_LADDER
	STATUS "Allied"
	STATUS "Enemy"
END_DIPLOMATIC_LADDER
DEFAULT_DIPLOMATIC_STATUS "Enemy"

CHARACTER "Peasant" "Peasant\"
END_CHARACTER

CHARACTER "Ghost" "Peasant\"
	IGNORE_ALL_MISSILE_COLLISION
END_CHARACTER

MISSILE "Arrow"
	MISSILE_SPEED CONSTANT 40
END_MISSILE

TASK "Fly"
	CLASS_TYPE MISSILE
END_TASK
ORDER "Shoot"
	CLASS_TYPE MISSILE
	USE_TASK "Fly"
END_ORDER

PLAYER "Human"
END_PLAYER
LEVEL "Skirmish"
END_LEVEL
)";

constexpr uint32_t SIZE = 8;

class Manual_Clock : public Tick_Source {
 public:
  uint32_t Now() override { return now; }
  uint32_t now = 0;
};

// Flat ground of eight by eight tiles, a firing player and an arrow at
// the west end of row z = 20, and the target at its east end.
class Task_Missile_Sweep_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    root.Write("data.pmp/Quellvane Game Set/Sweep.gsf", SWEEP_SET);
    root.Write("data.pmp/Quellvane Game Set/Peasant/Default.Anim3", "");
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    Game_Set::Set_Services(&models);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Sweep.gsf")) << Game_Set::Get_Load_Error();
    Association_Categories::Install(&categories);
    Reaction_Services::Install(&reactions);
    Manifestor_Services::Install(&manifestors);
    Install_Server_Object_Kinds();
    server.Set_Host(&host);
    server.Set_Running(true);
    Time_Manager::Server_Clock().Set_Tick_Source(clock);
    Time_Manager::Server_Clock().Reset();

    Landscape::Build_Input input;
    input.gridWidth = SIZE + 1;
    input.gridHeight = SIZE + 1;
    input.heights.assign(static_cast<size_t>(SIZE + 1) * (SIZE + 1), 0.0f);
    ASSERT_TRUE(ground.Build(input));
    Landscape::Set_Current(&ground);
    Server_Landscape::Set_Current(&tiles);

    level = std::make_unique<Server_Level>(1, Level_Blueprint::Registry.Find_By_Name("Skirmish"));
    player = new Server_Player(10, Player_Blueprint::Registry.Find_By_Name("Human"));
    ASSERT_TRUE(level->Adopt(player));
    enemy = new Server_Player(11, Player_Blueprint::Registry.Find_By_Name("Human"));
    ASSERT_TRUE(level->Adopt(enemy));
    arrow = std::make_unique<Server_Missile>(60, Missile_Blueprint::Registry.Find_By_Name("Arrow"));
    arrow->Set_Owner(player);
    arrow->position = {2.5f, 1.0f, 20.0f};
    target = Body(70, "Peasant", 37.5f);
  }
  void TearDown() override {
    arrow.reset();
    bodies.clear();
    level.reset();
    Server_Landscape::Set_Current(nullptr);
    Landscape::Set_Current(nullptr);
    Time_Manager::Server_Clock().Set_Tick_Source(Tick_Source::System());
    Time_Manager::Server_Clock().Reset();
    CQuickObjectLookup::Instance().Clear();
    Reaction_Services::Install(nullptr);
    Association_Categories::Install(nullptr);
    Manifestor_Services::Install(nullptr);
    Game_Set::Unload();
    Game_Set::Set_Services(nullptr);
    Delete_Game_File_Manager();
  }

  // A body of the owner (the enemy's when none is given) standing on row
  // z = 20 at x, on its tile, in its model's shape.
  Server_Character *Body(const int32_t id, const char *kind, const float x, Server_Player *const owner = nullptr) {
    auto body = std::make_unique<Server_Character>(id, Character_Blueprint::Registry.Find_By_Name(kind));
    body->Set_Owner(owner != nullptr ? owner : enemy);
    body->Set_Position(x, 0.0f, 20.0f, false);
    body->Add_Blueprint_Reactions();
    EXPECT_TRUE(body->Update_Map_Cell_At(body->position));
    bodies.push_back(std::move(body));
    return bodies.back().get();
  }
  // Flies the arrow at the target in steps of 20 ms until the flight ends.
  void Fly() {
    Server_Order order(Order_Blueprint::Registry.Find_By_Name("Shoot"), 0, arrow.get());
    Order_Parameters parameters;
    parameters.serverObject = target;
    ASSERT_TRUE(order.Create_Tasks(parameters));
    order.Start();
    for (int32_t step = 0; step < 200 && order.Update(); ++step) {
      clock.now += 20;
      Time_Manager::Server_Clock().Update();
    }
  }

  Temp_Directory root;
  Box_Models models;
  Game_Set_Association_Categories categories;
  Game_Set_Reaction_Services reactions;
  Game_Set_Manifestor_Services manifestors;
  Recording_Server_World world;
  Frame_Recording_Host host;
  Server server{world};
  Manual_Clock clock;
  Landscape ground;
  Test_Server_Landscape tiles{SIZE, SIZE};
  std::unique_ptr<Server_Level> level;
  Server_Player *player = nullptr;
  Server_Player *enemy = nullptr;
  std::unique_ptr<Server_Missile> arrow;
  std::vector<std::unique_ptr<Server_Character>> bodies;
  Server_Character *target = nullptr;
};

TEST_F(Task_Missile_Sweep_Test, TheFirstBodyOnTheCrossedTilesStopsTheArrowAtItsSide) {
  Body(71, "Peasant", 20.0f);
  Body(72, "Peasant", 27.5f);
  Fly();
  // The nearer of the two in the way is struck, and the arrow stops in its
  // box, two units wide: a body is found on the tile it stands on, so the
  // hit may come a step of the flight after the arrow met the box.
  EXPECT_EQ(arrow->Hit_Object_Id(), 71);
  EXPECT_GE(arrow->position.x, 19.0f);
  EXPECT_LE(arrow->position.x, 21.0f);
  EXPECT_NEAR(arrow->position.z, 20.0f, 0.01f);
}

TEST_F(Task_Missile_Sweep_Test, ABodyThatLetsMissilesThroughIsPassedAndTheTargetIsStruck) {
  Body(71, "Ghost", 20.0f);
  Fly();
  EXPECT_EQ(arrow->Hit_Object_Id(), 70);
  EXPECT_GE(arrow->position.x, 36.5f);
  EXPECT_LE(arrow->position.x, 38.5f);
}

// Only a player whose status towards the firer is not the closest has its
// friendly-minded bodies struck.
TEST_F(Task_Missile_Sweep_Test, AnAllysBodyIsPassedWhereAnEnemysStopsTheArrow) {
  auto *const ally = new Server_Player(12, Player_Blueprint::Registry.Find_By_Name("Human"));
  ASSERT_TRUE(level->Adopt(ally));
  ally->Set_Diplomatic_Status(player, 0);
  Body(71, "Peasant", 20.0f, ally);
  Body(72, "Peasant", 27.5f);
  Fly();
  EXPECT_EQ(arrow->Hit_Object_Id(), 72);
}

}  // namespace

}  // namespace task_missile_sweep_test
