/*
 * Checks tasks that work on another object: walking up to it, working once near enough, following
 * it when it moves, and ending when it is lost, changed or out of reach. A walker performs orders
 * from a small game set against a second walker, a wall, an army or a post. Routes are taken in
 * one go and positions change only through Place, so each test sets the distance itself and then
 * reports arrival or calls Update. Probes on the blueprints' sequences write to a log that shows
 * how often each stage ran.
 */
#include "objects/Task_Object_Reference.h"

#include "clientserver/Server.h"
#include "clientserver/Server_Spatial.h"
#include "core/Game_file_manager.h"
#include "gameset/Action_Blueprint.h"
#include "gameset/Associate_Category_Registry.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Task_Blueprint.h"
#include "objects/Server_Order_Processor.h"
#include "orders/Order_Parameters.h"
#include "orders/Path_Request_Queue.h"
#include "orders/Path_Sequencer.h"
#include "orders/Server_Movable.h"
#include "orders/Server_Order.h"
#include "orders/Terrain_Region_Map.h"
#include "orders/Walking_Group.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/core/Temp_Directory.h"
#include "tests/objects/Processor_Save_Text.h"
#include "tests/orders/Drawn_Landscape.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace task_object_reference_walk_test {

namespace {

using Points = std::vector<Vec2<float>>;

// "Fetch", "Strike", "Chase" and "Build" ask for a proximity of 6, a little more than one tile of
// 5 units, while "Near Anywhere" asks for none. "Chase" differs from "Fetch" only in re-evaluating
// when a movable target is blocked. "Foundation" and "Farm" are two blueprints for the same target
// to change between.
const char *const WORK_GAME_SET =
    "VERSION 3.1\n"
    "NAME \"Work\"\n"
    "TASK_CATEGORY \"Work\"\n"
    "ASSOCIATE_CATEGORY \"Attack Target\" SERVER_ONLY COLOUR_RED\n"
    "GAME_EVENT \"Attack Wall Target\"\n"
    "ORDER \"Fetch\"\n\tCLASS_TYPE OBJECT_REFERENCE\n\tUSE_TASK \"Fetch\"\nEND_ORDER\n"
    "ORDER \"Near Anywhere\"\n\tCLASS_TYPE OBJECT_REFERENCE\n\tUSE_TASK \"Near Anywhere\"\nEND_ORDER\n"
    "ORDER \"Strike\"\n\tCLASS_TYPE ATTACK\n\tUSE_TASK \"Strike\"\nEND_ORDER\n"
    "ORDER \"Chase\"\n\tCLASS_TYPE OBJECT_REFERENCE\n\tUSE_TASK \"Chase\"\nEND_ORDER\n"
    "TASK \"Fetch\"\n\tCLASS_TYPE OBJECT_REFERENCE\n\tIN_TASK_CATEGORY \"Work\"\n\tPROXIMITY_REQUIREMENT CONSTANT "
    "6\nEND_TASK\n"
    "TASK \"Near Anywhere\"\n\tCLASS_TYPE OBJECT_REFERENCE\n\tIN_TASK_CATEGORY \"Work\"\nEND_TASK\n"
    "TASK \"Strike\"\n\tCLASS_TYPE ATTACK\n\tIN_TASK_CATEGORY \"Work\"\n\tPROXIMITY_REQUIREMENT CONSTANT 6\nEND_TASK\n"
    "TASK \"Chase\"\n\tCLASS_TYPE OBJECT_REFERENCE\n\tIN_TASK_CATEGORY \"Work\"\n\tREEVALUATE_IF_MOVABLE_TARGET_BLOCKED\n"
    "\tPROXIMITY_REQUIREMENT CONSTANT 6\nEND_TASK\n"
    "ORDER \"Build\"\n\tCLASS_TYPE BUILD\n\tUSE_TASK \"Build\"\nEND_ORDER\n"
    "TASK \"Build\"\n\tCLASS_TYPE BUILD\n\tIN_TASK_CATEGORY \"Work\"\n\tPROXIMITY_REQUIREMENT CONSTANT 6\nEND_TASK\n"
    "CHARACTER \"Foundation\"\nEND_CHARACTER\n"
    "CHARACTER \"Farm\"\nEND_CHARACTER\n"
    "PLAYER \"Human\"\nEND_PLAYER\n";

// Forty tiles by four of open ground.
const std::vector<std::string> FIELD = {
    "........................................",
    "........................................",
    "........................................",
    "........................................",
};

// Runs a given function as a sequence's action; the object it is executed on plays no part.
class Probe_Action : public Action_Blueprint {
 public:
  explicit Probe_Action(std::function<void()> run) : run(std::move(run)) {}
  void Execute(Server_Side_Object *) override { run(); }

 private:
  std::function<void()> run;
};

// A body that walks anywhere it is allowed, taking every command of a
// route at once; tiles with an occupant may be forbidden.
class Walker : public Server_Order_Processor, public Server_Movable {
 public:
  Walker(const int32_t networkId, const Vec2<float> &at)
      : Server_Persistent(networkId),
        Server_Manifestation(networkId, nullptr),
        Server_Order_Processor(networkId, nullptr),
        position{at.x, 0.0f, at.y} {}

  // Offers the movable part under its own id and leaves every other id to the order processor. The
  // cast gives the address of that part, which the caller cannot work out from a void pointer.
  bool Query_Interface(const int32_t interfaceId, void **const part) override {
    if (interfaceId == SERVER_MOVABLE_ID) {
      *part = static_cast<Server_Movable *>(this);
      return true;
    }
    return Server_Order_Processor::Query_Interface(interfaceId, part);
  }
  bool Test_Tile_At_With_Info(const Landscape_Tile &tile, float &, int32_t &, int32_t, int32_t) override {
    return Can_Traverse_Tile(tile);
  }
  bool Test_Tile_With_Info(const Landscape_Tile &tile, float &, int32_t &) override { return Can_Traverse_Tile(tile); }
  bool Can_Traverse_Tile_At(const Landscape_Tile &tile, int32_t, int32_t) override { return Can_Traverse_Tile(tile); }
  // All other tile tests end here, except the terrain one. Occupants count only while
  // occupiedBlocks is set, so a test must switch it on before a wall can stop this walker.
  bool Can_Traverse_Tile(const Landscape_Tile &tile) override { return !occupiedBlocks || tile.Occupants().empty(); }
  bool Can_Traverse_Terrain(const Landscape_Tile &) override { return true; }
  float Get_Radius() override { return 1.0f; }
  const Vec3<float> *Get_Position() override { return &position; }
  // Attempt 0 asks for the direct walk, attempt 1 for the search; later ones return false, which
  // leaves the walker without a route.
  bool Retry_Route(int32_t *counter) override {
    const int32_t attempt = (*counter)++;
    if (attempt > 1) {
      return false;
    }
    Set_Searched(attempt == 1);
    Request_Path();
    return true;
  }
  // Empties the command list without moving the body; the walk counts as under way until a test
  // reports its end.
  bool Begin_Route() override {
    Move_Command command;
    while (Next_Move_Command(command)) {
    }
    return true;
  }
  // Moves the body without telling its instructor, as if it had walked there.
  void Place(const Vec2<float> &at) { position = {at.x, 0.0f, at.y}; }

  Vec3<float> position;
  bool occupiedBlocks = false;
};

// A building for the wall test: it answers as one and stands on a tile.
class Wall_Piece : public Server_Order_Processor {
 public:
  explicit Wall_Piece(const int32_t networkId)
      : Server_Persistent(networkId),
        Server_Manifestation(networkId, nullptr),
        Server_Order_Processor(networkId, nullptr) {}
  bool Query_Interface(const int32_t interfaceId, void **const part) override {
    if (interfaceId == SERVER_BUILDING_ID) {
      *part = this;
      return true;
    }
    return Server_Order_Processor::Query_Interface(interfaceId, part);
  }
};

// Something with a place and no movable of its own: an army, which walks
// through its members (none here), or a post that never moves.
template <bool ARMY>
class Standing : public Server_Order_Processor, public Server_Spatial {
 public:
  Standing(const int32_t networkId, const Vec2<float> &at)
      : Server_Persistent(networkId),
        Server_Manifestation(networkId, nullptr),
        Server_Order_Processor(networkId, nullptr),
        Server_Spatial(networkId) {
    Place(at);
  }
  // Asks the order processor first and the spatial part only if that has no answer, so one object
  // serves both kinds of id.
  bool Query_Interface(const int32_t interfaceId, void **const part) override {
    return Server_Order_Processor::Query_Interface(interfaceId, part) ||
           Server_Spatial::Query_Interface(interfaceId, part);
  }
  // Two bases meet in this class, so it has to settle which version of the writing and reading
  // runs: it is the order processor's throughout.
  void Write_Creation_State(Network_Packet &packet) override { Server_Order_Processor::Write_Creation_State(packet); }
  void Write_Update(Network_Packet &packet, const uint8_t code) override {
    Server_Order_Processor::Write_Update(packet, code);
  }
  bool Write_Block(Text_File_Writer &writer) override { return Server_Order_Processor::Write_Block(writer); }
  bool Read_Keyword(Text_File_Parser &parser) override { return Server_Order_Processor::Read_Keyword(parser); }
  void Place(const Vec2<float> &at) { Set_Position(Vec3<float>{at.x, 0.0f, at.y}, false); }
};

class Band : public Standing<true>, public Walking_Group {
 public:
  // The persistent and manifestation parts are virtual bases, so the most derived class has to
  // construct them itself; the values passed on by Standing are ignored here.
  Band(const int32_t networkId, const Vec2<float> &at)
      : Server_Persistent(networkId), Server_Manifestation(networkId, nullptr), Standing(networkId, at) {}
  // Refuses to walk, since there are no members. The task therefore cannot rely on the army's own
  // movement in these tests.
  bool Walk_Members(const Vec2<float> &, const Vec2<float> *, Server_Movable_Instructor *) override { return false; }
  bool Is_Moving() const override { return false; }
  bool Walked_By(const Server_Movable_Instructor *) const override { return false; }
  void Stop_Members(const Server_Movable_Instructor *) override {}
};

using Post = Standing<false>;

// Sets a walker going on a short route of its own, as a unit on the move.
class Errand : public Server_Movable_Instructor {
 public:
  // The callbacks do nothing: a target on an errand needs an instructor, but no one follows how
  // the errand goes.
  void Route_Result(int32_t, const Vec2<float> *) override {}
  void Movement_Completed(Server_Movable *, float) override {}
  void Path_Blocked() override {}
};

class Task_Object_Reference_Walk_Test : public ::testing::Test {
 protected:
  // The target is registered with the server so that a loaded task can find it again by its id, 6.
  void SetUp() override {
    root.Write("data.pmp/Quellvane Game Set/Work.gsf", WORK_GAME_SET);
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Work.gsf")) << Game_Set::Get_Load_Error();
    Terrain_Region_Map::Instance().Build(landscape);
    server.Register_Object(&target);
  }
  // The order goes before the walkers it points at, and requests of both are taken from the shared
  // queue. The target is stopped because its instructor, the errand, is declared after it and so
  // is destroyed first.
  void TearDown() override {
    order.reset();
    Path_Request_Queue::Instance().Cancel_Requests_Of(walker);
    Path_Request_Queue::Instance().Cancel_Requests_Of(target);
    target.Stop();
    Terrain_Region_Map::Instance().Clear();
    Server_Landscape::Set_Current(nullptr);
    Game_Set::Unload();
    Delete_Game_File_Manager();
  }

  // Gives the tile's centre on the flat map; neighbouring centres are 5 units apart.
  static Vec2<float> Centre(const int32_t column, const int32_t row) {
    const Vec3<float> centre = Drawn_Landscape::Centre(column, row);
    return {centre.x, centre.z};
  }
  static Task_Blueprint &Blueprint_Of(const char *name) { return *Task_Blueprint::Registry.Find_By_Name(name); }

  Task_Object_Reference &New_Order(const char *name) { return New_Order(name, target); }
  // Makes the order and its task without starting it. The order is held by a shared pointer
  // because some tests also put it in the walker's queue.
  Task_Object_Reference &New_Order(const char *name, Server_Side_Object &aim) {
    order = std::make_shared<Server_Order>(Order_Blueprint::Registry.Find_By_Name(name), 3, &walker);
    Order_Parameters parameters;
    parameters.serverObject = &aim;
    EXPECT_TRUE(order->Create_Tasks(parameters));
    return static_cast<Task_Object_Reference &>(*order->Tasks().front());
  }
  // The probe stays on the blueprint, so it fires for all later tasks of that name, those of
  // loaded walkers included, and they all write to the same log.
  void Note(const char *task, const Task_Sequence which, const char *name) {
    Blueprint_Of(task).Get_Sequence(which).Append(
        std::make_unique<Probe_Action>([this, name] { log.push_back(name); }));
  }
  int32_t Count(const std::string &name) const {
    int32_t count = 0;
    for (const std::string &entry : log) {
      count += entry == name ? 1 : 0;
    }
    return count;
  }
  // Gives the target a route from where it stands, so that it counts as moving. It does not get
  // any nearer to the goal; tests that want it elsewhere call Place first.
  void Send_Target_To(const Vec2<float> &to) {
    target.Set_Route(false, {{target.position.x, target.position.z}, to}, nullptr, nullptr, &errand, nullptr, true,
                     0.0f);
  }

  Temp_Directory root;
  Recording_Server_World world;
  Server server{world};
  Drawn_Landscape landscape{FIELD, {}};
  Walker walker{5, Centre(1, 1)};
  Walker target{6, Centre(10, 1)};
  Errand errand;
  std::shared_ptr<Server_Order> order;
  std::vector<std::string> log;
};

}  // namespace

// The walk covers nine tiles, 45 units, so it is needed for a proximity of 6. Tile (9, 1) is 5
// units from the target and is near enough.
TEST_F(Task_Object_Reference_Walk_Test, APerformerWalksToItsTargetAndWorksOnItOnceThere) {
  Note("Fetch", Task_Sequence::PROXIMITY_SATISFIED, "satisfied");
  Task_Object_Reference &task = New_Order("Fetch");
  EXPECT_EQ(task.Get_Target(), &target);
  EXPECT_EQ(task.Proximity(), 6.0f);
  order->Start();
  EXPECT_EQ(task.State(), PROCESS_ACTIVE);
  EXPECT_EQ(walker.Instructor(), &task);
  EXPECT_EQ(walker.Destination_Points(), (Points{Centre(1, 1), Centre(10, 1)}));
  // On its way nothing is done to the target.
  EXPECT_TRUE(order->Update());
  EXPECT_EQ(Count("satisfied"), 0);
  EXPECT_FALSE(task.Triggers_Started());

  // The position is set before arrival is reported, because the task then measures how far the
  // target is.
  walker.Place(Centre(9, 1));
  walker.Notify_Instructor_Completed(3.0f);
  EXPECT_NE(task.Reference_Flags() & Task_Object_Reference::PROXIMITY_REACHED, 0u);
  // Several updates but one entry: the arrival sequence runs once and not on each turn of the
  // work.
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(order->Update());
  }
  EXPECT_EQ(Count("satisfied"), 1);
  EXPECT_TRUE(task.Triggers_Started());
  EXPECT_EQ(task.State(), PROCESS_ACTIVE);
}

TEST_F(Task_Object_Reference_Walk_Test, APerformerNearEnoughDoesNotWalk) {
  struct Case {
    const char *order;
    Vec2<float> from;
  };
  // Without a proximity any distance is near enough.
  const Case cases[] = {{"Fetch", Centre(9, 1)}, {"Near Anywhere", Centre(39, 3)}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.order);
    log.clear();
    Note(c.order, Task_Sequence::PROXIMITY_SATISFIED, "satisfied");
    walker.Place(c.from);
    New_Order(c.order);
    order->Start();
    EXPECT_EQ(walker.Instructor(), nullptr);
    EXPECT_TRUE(order->Update());
    EXPECT_EQ(Count("satisfied"), 1);
    order.reset();
  }
}

TEST_F(Task_Object_Reference_Walk_Test, AMovingTargetIsChasedOnlyWhenItDriftsFarFromTheRoutesEnd) {
  Task_Object_Reference &task = New_Order("Fetch");
  order->Start();
  ASSERT_EQ(walker.Instructor(), &task);
  // A step aside: the route's end is still good enough.
  target.Place(Centre(11, 1));
  Send_Target_To(Centre(12, 1));
  EXPECT_TRUE(order->Update());
  // The target moved by one tile, 5 units, and the route still ends at its old place. Planning
  // again for each small step would restart the walk all the time.
  EXPECT_EQ(walker.Destination_Points().back(), Centre(10, 1));
  // Far off: the walker turns after it.
  target.Place(Centre(30, 3));
  Send_Target_To(Centre(31, 3));
  EXPECT_TRUE(order->Update());
  EXPECT_EQ(walker.Instructor(), &task);
  // Now the target is 100 units along the field from the route's end, and the new route leads to
  // where it is, not to where it is heading.
  EXPECT_EQ(walker.Destination_Points().back(), Centre(30, 3));
}

TEST_F(Task_Object_Reference_Walk_Test, ATargetThatSlipsAwayWhileWorkedOnIsFollowed) {
  Note("Fetch", Task_Sequence::PROXIMITY_SATISFIED, "satisfied");
  Note("Fetch", Task_Sequence::PROXIMITY_DISSATISFIED, "dissatisfied");
  walker.Place(Centre(9, 1));
  Task_Object_Reference &task = New_Order("Fetch");
  order->Start();
  EXPECT_TRUE(order->Update());
  ASSERT_TRUE(task.Triggers_Started());
  // Sixteen tiles away, 80 units, the target is far outside the proximity although the work has
  // already begun.
  target.Place(Centre(25, 1));
  Send_Target_To(Centre(26, 1));
  EXPECT_TRUE(order->Update());
  // Without an animation to finish the worker leaves at once.
  EXPECT_TRUE(order->Update());
  EXPECT_EQ(Count("dissatisfied"), 1);
  EXPECT_EQ(walker.Instructor(), &task);
  EXPECT_EQ(walker.Destination_Points().back(), Centre(25, 1));
  // The flag is cleared so that the arrival sequence can run again when the worker catches up.
  EXPECT_FALSE(task.Triggers_Started());
}

// A rival's wall across the field stops the attacker's path search short;
// the search names the wall, which the attacker then takes on. The same
// wall of its own side is no target: the blocked attack ends.
TEST_F(Task_Object_Reference_Walk_Test, AnAttackerStoppedShortByARivalsWallAttacksTheWall) {
  const int32_t attackTarget = Associate_Category_Registry::Names().Find("Attack Target", true);
  ASSERT_GE(attackTarget, 0);
  Wall_Piece rival(20);
  Wall_Piece wall(8);
  // Without this the walker would pass through the wall's tiles and no search would be stopped.
  walker.occupiedBlocks = true;
  std::vector<Landscape_Tile *> wallTiles;
  // All four rows of column 5 are closed, so no way leads round the wall from column 1 to column
  // 10. Each tile gets both the occupant, by which the wall can be named, and the blocked state.
  for (int32_t row = 0; row < 4; ++row) {
    Landscape_Tile *const tile = landscape.Get_Tile_At_Position(Centre(5, row).x, Centre(5, row).y);
    ASSERT_NE(tile, nullptr);
    tile->Add_Occupant(&wall);
    tile->pathfindingState = Landscape_Tile::BLOCKED;
    wallTiles.push_back(tile);
  }
  struct Case {
    const char *name;
    bool rivals;
    bool attacksWall;
  };
  const Case cases[] = {
      {"a rival's wall", true, true},
      {"a wall of the same side", false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The controller decides the side. The walker has none, so a wall without one is on its side,
    // and a wall under the other piece is a rival's.
    wall.Set_Controller(c.rivals ? &rival : nullptr);
    walker.Place(Centre(1, 1));
    Task_Object_Reference &task = New_Order("Strike");
    order->Start();
    // The number of runs is bounded, so a request that is never answered fails the assertion below
    // instead of hanging the test.
    for (int32_t i = 0; i < 20 && walker.Request_Pending(); ++i) {
      Path_Request_Queue::Instance().Run(100000);
    }
    ASSERT_FALSE(walker.Request_Pending());
    // The search names a blocking object only if it is a rival's; this is what the attack later
    // goes by.
    EXPECT_EQ(walker.Blocking_Objects().empty(), !c.rivals);
    // The walk ends short of the target.
    walker.Place(Centre(4, 1));
    // Column 4 is the last one before the wall and 30 units short of the target. Arriving there
    // leaves the task to choose between the wall and giving up.
    task.Movement_Completed(&walker, 2.0f);
    if (c.attacksWall) {
      EXPECT_EQ(order->State(), PROCESS_ACTIVE);
      // The wall is entered among the walker's associates as its attack target, which is how the
      // order can stay active with a new aim.
      ASSERT_NE(walker.Find_Associates(attackTarget), nullptr);
      EXPECT_EQ(walker.Find_Associates(attackTarget)->begin()->second, &wall);
    } else {
      EXPECT_EQ(order->State(), PROCESS_TERMINATED);
      const auto *const associates = walker.Find_Associates(attackTarget);
      EXPECT_TRUE(associates == nullptr || associates->empty());
    }
    // The order is dropped before the associates are cleared, so the second case begins with
    // neither an attack nor a target left from the first.
    order.reset();
    walker.Clear_Associates(attackTarget);
  }
  // The wall is a local while the landscape belongs to the fixture, so it has to leave its tiles
  // before the test returns. The tiles are opened again as well.
  wall.Set_Controller(nullptr);
  for (Landscape_Tile *const tile : wallTiles) {
    tile->Remove_Occupant(&wall);
    tile->pathfindingState = Landscape_Tile::PASSABLE;
  }
}

// A task that re-evaluates a blocked chase goes after a target that can
// still come near (an army walks through its members, with no movable of
// its own); one after a target that never moves ends when its walk falls
// short, or when no walk is found.
TEST_F(Task_Object_Reference_Walk_Test, ABlockedChaseOfAnArmyGoesOnWhereOneOfAStandingTargetEnds) {
  Band army(30, Centre(20, 1));
  Post post(31, Centre(20, 1));
  struct Case {
    const char *name;
    Server_Side_Object *aim;
    bool goesOn;
  };
  // Both aims stand in the same places throughout, so the different outcomes come from what they
  // are and not from where they are.
  const Case cases[] = {{"an army", &army, true}, {"a post", &post, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    army.Place(Centre(20, 1));
    post.Place(Centre(20, 1));
    walker.Place(Centre(1, 1));
    Task_Object_Reference &walked = New_Order("Chase", *c.aim);
    order->Start();
    ASSERT_EQ(walker.Instructor(), &walked);
    // The way found ends short of the target, which goes on meanwhile; the
    // walk ends there.
    const Vec2<float> shortEnd = Centre(12, 1);
    // The result is given by hand: the route is found but ends at tile (12, 1), eight tiles before
    // the target.
    walked.Route_Result(Server_Movable::ROUTE_FOUND, &shortEnd);
    army.Place(Centre(30, 2));
    post.Place(Centre(30, 2));
    walker.Place(shortEnd);
    // The walk ends about 90 units from where the target now stands, well beyond 6. The army is
    // chased with a new route to its present place, while the task after the post ends.
    walked.Movement_Completed(&walker, 2.0f);
    EXPECT_EQ(walked.State(), c.goesOn ? PROCESS_ACTIVE : PROCESS_TERMINATED);
    if (c.goesOn) {
      EXPECT_EQ(walker.Instructor(), &walked);
      EXPECT_EQ(walker.Destination_Points().back(), Centre(30, 2));
    }
    order.reset();

    // No way there at all: the task waits for the army to come in reach.
    walker.Place(Centre(1, 1));
    Task_Object_Reference &stuck = New_Order("Chase", *c.aim);
    order->Start();
    // With no route at all the chase of the army stays active and keeps its target, though nothing
    // walks; the one after the post has nothing to wait for.
    stuck.Route_Result(Server_Movable::ROUTE_NONE, nullptr);
    EXPECT_EQ(stuck.State(), c.goesOn ? PROCESS_ACTIVE : PROCESS_TERMINATED);
    if (c.goesOn) {
      EXPECT_EQ(stuck.Get_Target(), c.aim);
    }
    order.reset();
    // The walker may still have a request queued by the start of this chase; it must not be
    // answered during the next case.
    Path_Request_Queue::Instance().Cancel_Requests_Of(walker);
  }
}

TEST_F(Task_Object_Reference_Walk_Test, CancellingTerminatesTheTaskAndLetsTheTargetGo) {
  Note("Fetch", Task_Sequence::CANCELLATION, "cancelled");
  Note("Fetch", Task_Sequence::TERMINATION, "terminated");
  Task_Object_Reference &task = New_Order("Fetch");
  order->Start();
  order->Cancel();
  EXPECT_EQ(task.State(), PROCESS_TERMINATED);
  EXPECT_EQ(task.Get_Target(), nullptr);
  // Cancelling the order runs the task's termination sequence only; the probe on the cancellation
  // sequence stays silent.
  EXPECT_EQ(log, std::vector<std::string>{"terminated"});
  // The walk is given up as well, so the walker is free for another instructor.
  EXPECT_EQ(walker.Instructor(), nullptr);
}

TEST_F(Task_Object_Reference_Walk_Test, AWorkingTaskIsSavedAndWorksOnAfterLoading) {
  Note("Fetch", Task_Sequence::PROXIMITY_SATISFIED, "satisfied");
  walker.Place(Centre(9, 1));
  New_Order("Fetch");
  walker.Queue_Order(order, 0);
  // The order is started and worked through the walker's queue, because the save covers queued
  // orders.
  walker.Update_Orders();
  walker.Update_Orders();
  ASSERT_EQ(Count("satisfied"), 1);
  const std::string text = Saved(walker);
  // The target is saved by its id, and the arrival flag goes with it, so that a loaded task does
  // not begin again.
  EXPECT_NE(text.find("TARGET 6 \n"), std::string::npos) << text;
  EXPECT_NE(text.find("PROXIMITY 6. \n"), std::string::npos) << text;
  EXPECT_NE(text.find("PROXIMITY_SATISFIED 1 \n"), std::string::npos) << text;

  Walker loaded(7, Centre(9, 2));
  Load(text, loaded);
  ASSERT_EQ(loaded.Order_Count(), 1);
  const auto &task = static_cast<const Task_Object_Reference &>(*loaded.Server_Order_At(0)->Current_Task());
  EXPECT_EQ(task.State(), PROCESS_ACTIVE);
  // The id 6 is turned back into the registered object, so the loaded task works on the very same
  // target.
  EXPECT_EQ(task.Get_Target(), &target);
  EXPECT_EQ(task.Proximity(), 6.0f);
  EXPECT_TRUE(task.Triggers_Started());
  // Still at work: no new walk, no second arrival.
  EXPECT_EQ(loaded.Instructor(), nullptr);
  loaded.Update_Orders();
  // The loaded task shares the blueprint and its probe, so a second arrival would raise this count
  // to 2.
  EXPECT_EQ(Count("satisfied"), 1);

  // A saved target that is gone ends the task.
  Walker orphan(9, Centre(9, 2));
  std::string without = text;
  // Eight characters, "TARGET 6", are replaced by an id that no registered object has, which makes
  // the saved target one that is gone.
  without.replace(without.find("TARGET 6"), 8, "TARGET 77");
  Load(without, orphan);
  ASSERT_EQ(orphan.Order_Count(), 1);
  EXPECT_TRUE(orphan.Server_Order_At(0)->Current_Task()->Is_Finished());
  // All three queues are emptied here, before the local walkers are destroyed and the game set is
  // unloaded.
  loaded.Delete_All_Orders();
  orphan.Delete_All_Orders();
  walker.Delete_All_Orders();
}

// A foundation becomes its building by the stroke of one of its builders;
// the others stop at their next update. A game saved in between, or one
// saved while the foundation still stood, ends their builds all the same;
// work of another kind on a target that changes goes on.
TEST_F(Task_Object_Reference_Walk_Test, ABuildSavedAndLoadedEndsOnceItsFoundationHasBecomeItsBuilding) {
  Manifestor_Blueprint *const foundation = Character_Blueprint::Registry.Find_By_Name("Foundation");
  Manifestor_Blueprint *const farm = Character_Blueprint::Registry.Find_By_Name("Farm");
  ASSERT_NE(foundation, nullptr);
  ASSERT_NE(farm, nullptr);
  struct Case {
    const char *name;
    const char *order;
    bool changedBeforeSaving;
    bool ends;
  };
  // Two choices are crossed: the kind of work, and whether the target changes before or after the
  // save. Only the kind of work decides the outcome.
  const Case cases[] = {
      {"built up after loading", "Build", false, true},
      {"built up before saving", "Build", true, true},
      {"fetched from, changed after loading", "Fetch", false, false},
      {"fetched from, changed before saving", "Fetch", true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Set anew for each case, since the one before left the target as a farm.
    target.Set_Blueprint(foundation);
    walker.Place(Centre(9, 1));
    New_Order(c.order);
    walker.Queue_Order(order, 0);
    walker.Update_Orders();
    walker.Update_Orders();
    ASSERT_EQ(walker.Order_Count(), 1);
    if (c.changedBeforeSaving) {
      // The walker is not updated between the change and the save, so the text still holds a build
      // under way. The loaded task has to find out by itself that the target is no longer what the
      // build began on.
      target.Set_Blueprint(farm);
    }
    const std::string text = Saved(walker);
    // The first walker's orders are dropped before loading, so only the loaded one works on the
    // target from here on.
    walker.Delete_All_Orders();
    order.reset();

    Walker loaded(7, Centre(9, 2));
    Load(text, loaded);
    // An ended order may have left the queue or still be in it with a finished task; both count as
    // not working.
    const auto working = [&loaded] {
      return loaded.Order_Count() > 0 && !loaded.Server_Order_At(0)->Current_Task()->Is_Finished();
    };
    // This step shows that loading alone does not end the build: it goes on until the target has
    // changed.
    if (!c.changedBeforeSaving) {
      // Still a foundation: the builder goes on.
      loaded.Update_Orders();
      ASSERT_TRUE(working());
      target.Set_Blueprint(farm);
    }
    // One update is enough to notice the change. The builds end here, while fetching goes on, as
    // it does not depend on what the target is.
    loaded.Update_Orders();
    EXPECT_EQ(working(), !c.ends);
    loaded.Delete_All_Orders();
  }
}

}  // namespace task_object_reference_walk_test
