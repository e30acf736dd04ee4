/*
 * Tests group moves whose planning is spread over several ticks. SetUp places a crowd, plans its
 * move in one go with Plan_Group_Move and keeps the result as the reference, then sets a small
 * budget so that the same move sent as a player message has to wait. The tests send such moves,
 * advance them with Run and read the destinations back from the units' orders. Pending_Group_Moves
 * is a single shared instance, so its waiting moves and its budget have to be put back after each
 * test.
 */
#include "players/Pending_Group_Moves.h"

#include "core/File_in_memory.h"
#include "core/Text_File_Writer.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Terrain_Blueprint.h"
#include "objects/Server_Character.h"
#include "orders/Group_Move.h"
#include "orders/Server_Order.h"
#include "objects/Task_Move.h"
#include "players/Game_World.h"
#include "players/Player_Messages.h"
#include "tests/orders/Drawn_Landscape.h"
#include "tests/players/Player_Message_Fixture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace pending_group_moves_test {

namespace {

using M = Player_Messages;

// Answers with the fixture's level whenever the current server level is asked for. It keeps a
// reference, so the level has to outlive it.
class Pending_Level_Source : public Finder_Role_Sources {
 public:
  explicit Pending_Level_Source(Server_Level &level) : level(level) {}
  Server_Side_Object *Current_Server_Level() override { return &level; }

 private:
  Server_Level &level;
};

// A crowd of the first player's Peasants on a grass field of 20 by 20
// tiles, sent to its middle by a "Move" whose plan takes several ticks of a
// small budget.
class Pending_Group_Moves_Test : public Player_Message_Test {
 protected:
  static constexpr Vec2<float> TARGET = {50.0f, 50.0f};
  static constexpr int32_t REPLACE = 0;
  static constexpr int32_t QUEUE = 1;

  void SetUp() override {
    Player_Message_Test::SetUp();
    terrains.grass = Terrain_Blueprint::Registry.Find_By_Name("Grass");
    landscape = std::make_unique<Drawn_Landscape>(std::vector<std::string>(20, std::string(20, '.')), terrains);
    source = std::make_unique<Pending_Level_Source>(*level);
    Finder_Role_Sources::Install(source.get());
    // Six units to a row, 2 apart: unit 7 has column 7 % 6 = 1 and row 7 / 6 = 1, so it stands at
    // x = 12, z = 12.
    for (int32_t i = 0; i < 24; ++i) {
      auto *const unit = new Server_Character(700 + i, Character_Blueprint::Registry.Find_By_Name("Peasant"));
      ASSERT_TRUE(players[0]->Adopt(unit));
      unit->Set_Position({10.0f + 2.0f * static_cast<float>(i % 6), 0.0f, 10.0f + 2.0f * static_cast<float>(i / 6)},
                         false);
      units.push_back(unit);
      ids.push_back(unit->Network_Id());
    }
    std::vector<Server_Movable *> movables(units.begin(), units.end());
    // Planned from the same starting places as the moves sent later, and in the order of ids, so
    // atOnce[i] is the spot of units[i].
    Plan_Group_Move(movables, TARGET, atOnce);
    moves.Set_Tick_Budget(500);
  }
  void TearDown() override {
    // The instance outlives the test, so moves still waiting are dropped before the units they
    // name are torn down, and the normal budget returns for later tests.
    moves.Clear();
    moves.Set_Tick_Budget(Pending_Group_Moves::TICK_BUDGET);
    Finder_Role_Sources::Install(nullptr);
    Player_Message_Test::TearDown();
    landscape.reset();
    Server_Landscape::Set_Current(nullptr);
  }

  // Writes the fields in the order the server reads them: mode, two bytes, a repeat count of 1,
  // the interface state, the order, two ids of -1 for no target, the destination, the command and
  // the units.
  static Message Move(const std::vector<int32_t> &ids, const int32_t mode, const Vec2<float> &to = TARGET) {
    Message message(M::ISSUE_COMMAND);
    message.I32(mode).Byte(0).Byte(0).I32(1).Byte(0);
    message.I32(Order_Blueprint::Registry.Find_By_Name("Command Move")->Get_Id()).I32(-1).I32(-1);
    message.F32(to.x).F32(to.y).F32(0).F32(0);
    message.I32(Command_Blueprint::Registry.Find_By_Name("Move")->Get_Id()).Ids(ids);
    return message;
  }
  // Where each order of the unit takes it, in queue order.
  static std::vector<Vec2<float>> Destinations(const Server_Character &unit) {
    std::vector<Vec2<float>> points;
    for (int32_t i = 0; i < unit.Order_Count(); ++i) {
      const auto *const order = static_cast<const Server_Order *>(unit.Get_Order_At(i));
      for (const auto &task : order->Tasks()) {
        // Tasks of other kinds are passed over, so an order adds one point for each move task it
        // holds.
        if (const auto *const move = dynamic_cast<const Task_Move *>(task.get())) {
          points.push_back(move->Destination());
        }
      }
    }
    return points;
  }
  // Ticks until no move waits; the number of ticks.
  int32_t Run_Ticks() {
    int32_t ticks = 0;
    // The bound ends the loop even if a move never finishes, so the test fails on its checks and
    // does not hang.
    while (moves.Waiting() > 0 && ticks < 10000) {
      moves.Run();
      ++ticks;
    }
    return ticks;
  }

  Pending_Group_Moves &moves = Pending_Group_Moves::Instance();
  Drawn_Terrains terrains;
  std::unique_ptr<Drawn_Landscape> landscape;
  std::unique_ptr<Pending_Level_Source> source;
  std::vector<Server_Character *> units;
  std::vector<int32_t> ids;
  // The spots of the whole crowd planned in one go.
  std::vector<Vec2<float>> atOnce;
};

TEST_F(Pending_Group_Moves_Test, AMovePlannedOverTicksGivesEachMemberTheSpotPlannedAtOnce) {
  Send(0, Move(ids, REPLACE));
  EXPECT_EQ(moves.Waiting(), 1u);
  for (const Server_Character *const unit : units) {
    EXPECT_EQ(unit->Order_Count(), 0);
  }
  // The plan has to take more than three ticks; otherwise the comparison below would say nothing
  // about a plan made in pieces.
  EXPECT_GT(Run_Ticks(), 3);
  for (size_t i = 0; i < units.size(); ++i) {
    EXPECT_EQ(Destinations(*units[i]), std::vector<Vec2<float>>{atOnce[i]}) << "unit " << i;
  }

  // Within one budget the orders come with the command, as before.
  moves.Set_Tick_Budget(Pending_Group_Moves::TICK_BUDGET);
  Send(0, Move(ids, QUEUE, {60.0f, 60.0f}));
  EXPECT_EQ(moves.Waiting(), 0u);
  for (const Server_Character *const unit : units) {
    // The queued move adds to the order from the first one, hence two.
    EXPECT_EQ(unit->Order_Count(), 2);
  }
}

// A member that dies is not found; one given a new command in its place
// leaves the move; one given a queued command gets the move's order first.
TEST_F(Pending_Group_Moves_Test, MembersThatDieOrAreCommandedAgainMidPlanAreSettledAsThePlayerMeant) {
  Send(0, Move(ids, REPLACE));
  moves.Run();
  ASSERT_EQ(moves.Waiting(), 1u);
  // From here units[0] is gone, and the checks below leave it out.
  server.Register_Destruction(units[0]);
  server.Process_Destructions(true);
  const Vec2<float> elsewhere = {80.0f, 80.0f};
  Send(0, Move({ids[1]}, REPLACE, elsewhere));
  // A single unit goes to the exact point and is planned at once, so the one move still waiting is
  // the crowd's.
  EXPECT_EQ(Destinations(*units[1]), std::vector<Vec2<float>>{elsewhere});
  ASSERT_EQ(moves.Waiting(), 1u);

  // Queuing for one member finishes the whole waiting move inside this call, without a tick, so
  // that its order can stand ahead of the new one. The others keep the spots planned with units 0
  // and 1 still in the crowd.
  Send(0, Move({ids[2]}, QUEUE, elsewhere));
  EXPECT_EQ(moves.Waiting(), 0u);
  EXPECT_EQ(Destinations(*units[2]), (std::vector<Vec2<float>>{atOnce[2], elsewhere}));
  EXPECT_EQ(Destinations(*units[1]), std::vector<Vec2<float>>{elsewhere});
  for (size_t i = 3; i < units.size(); ++i) {
    EXPECT_EQ(Destinations(*units[i]), std::vector<Vec2<float>>{atOnce[i]}) << "unit " << i;
  }

  // A move all of whose members are sent elsewhere is dropped.
  const std::vector<int32_t> rest(ids.begin() + 3, ids.end());
  Send(0, Move(rest, QUEUE));
  ASSERT_EQ(moves.Waiting(), 1u);
  Send(0, Move(rest, REPLACE, elsewhere));
  // The count stays at 1 because the new move takes the place of the dropped one.
  EXPECT_EQ(moves.Waiting(), 1u);
  Run_Ticks();
  for (size_t i = 3; i < units.size(); ++i) {
    const std::vector<Vec2<float>> destinations = Destinations(*units[i]);
    EXPECT_EQ(std::count(destinations.begin(), destinations.end(), atOnce[i]), 1) << "unit " << i;
    // Members of a crowd get spots around the target, so the last destination is only required to
    // lie within 15 units of it.
    EXPECT_LT(std::hypot(destinations.back().x - elsewhere.x, destinations.back().y - elsewhere.y), 15.0f);
  }
}

TEST_F(Pending_Group_Moves_Test, ASaveMidPlanHoldsTheOrdersOfTheWholeMoveAndANewLevelNone) {
  Send(0, Move(ids, REPLACE));
  ASSERT_EQ(moves.Waiting(), 1u);
  auto *const file = new File_in_memory(L"level", {});
  file->Add_Reference();
  {
    Game_World world;
    Text_File_Writer writer(file, nullptr);
    // Writing the level finishes the waiting move first, so the units hold their orders when the
    // call returns, with no tick run.
    world.Write_Level_Block(writer);
    EXPECT_EQ(moves.Waiting(), 0u);
    for (size_t i = 0; i < units.size(); ++i) {
      EXPECT_EQ(Destinations(*units[i]), std::vector<Vec2<float>>{atOnce[i]}) << "unit " << i;
    }

    Send(0, Move(ids, REPLACE, {60.0f, 60.0f}));
    ASSERT_EQ(moves.Waiting(), 1u);
    world.Delete_Level();
    EXPECT_EQ(moves.Waiting(), 0u);
  }
  file->Release();
  // The move to 60, 60 was dropped with the level and gave no order, so the spot from the first
  // move is still the only one.
  EXPECT_EQ(Destinations(*units[0]), std::vector<Vec2<float>>{atOnce[0]});
}

}  // namespace

}  // namespace pending_group_moves_test
