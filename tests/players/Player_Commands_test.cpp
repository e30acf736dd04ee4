/*
 * Tests what the server does with a player's command messages: orders for units, walls, buildings,
 * formations, armies, cancellations and default order parameters. Each test adopts objects into
 * the players, writes a message field by field, hands it to Send as a given player, and inspects
 * the order queues, object lists, stocks or replies. The order of the fields is the message
 * format, so a change there has to be made in each place that writes one. Objects listed in a
 * message that belong to another player are passed over, which many tests check by mixing them in.
 */
#include "gameset/Army_Blueprint.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "objects/Server_Building.h"
#include "objects/Server_Character.h"
#include "objects/Wall.h"
#include "orders/Order_Processor.h"
#include "orders/Server_Order.h"
#include "players/Player_Commands.h"
#include "players/Player_Messages.h"
#include "players/Server_Army.h"
#include "terrain/Landscape.h"
#include "tests/gameset/Fake_Building_Placement.h"
#include "tests/orders/Drawn_Landscape.h"
#include "tests/players/Player_Message_Fixture.h"

#include <algorithm>
#include <cmath>

namespace player_commands_test {

namespace {

using M = Player_Messages;

// A flat play area of 40 by 40 units while it lives.
class Flat_Ground {
 public:
  // Nine grid points a side make 8 tiles of 5 units, and 9 * 9 = 81 heights. The check is an
  // EXPECT because an ASSERT returns from its function, which a constructor does not allow.
  Flat_Ground() {
    Landscape::Build_Input input;
    input.gridWidth = 9;
    input.gridHeight = 9;
    input.heights.assign(81, 0.0f);
    EXPECT_TRUE(ground.Build(input));
    Landscape::Set_Current(&ground);
  }
  ~Flat_Ground() { Landscape::Set_Current(nullptr); }
  // A copy would clear the current landscape when destroyed, while the original was still in use.
  Flat_Ground(const Flat_Ground &) = delete;
  Flat_Ground &operator=(const Flat_Ground &) = delete;

 private:
  Landscape ground;
};

class Player_Commands_Test : public Player_Message_Test {
 protected:
  // A character of the blueprint that the player owns.
  Server_Character *Unit(const size_t owner, const char *blueprint = "Peasant", const float military = 0.0f) {
    auto *const unit = new Server_Character(nextId++, Character_Blueprint::Registry.Find_By_Name(blueprint));
    EXPECT_TRUE(players[owner]->Adopt(unit));
    unit->Set_Item(Item("I'm A Military Unit"), military);
    return unit;
  }
  // Without an order name the order id is sent as -1, meaning none. The two -1 after it leave the
  // targets empty, 5 and 6 are the destination, and the byte 7 is the interface state the player
  // is left with.
  static Message Command(const int32_t mode, const int32_t repeat, const char *order, const char *command,
                         const std::vector<int32_t> &ids) {
    const Order_Blueprint *const blueprint = order != nullptr ? Order_Blueprint::Registry.Find_By_Name(order) : nullptr;
    Message message(M::ISSUE_COMMAND);
    message.I32(mode).Byte(0).Byte(0).I32(repeat).Byte(7);
    message.I32(blueprint != nullptr ? blueprint->Get_Id() : -1).I32(-1).I32(-1).F32(5.0f).F32(6.0f).F32(0).F32(0);
    message.I32(Command_Blueprint::Registry.Find_By_Name(command)->Get_Id()).Ids(ids);
    return message;
  }
  static const Order *Order_Of(Server_Character &unit, const int32_t index) { return unit.Get_Order_At(index); }

  // Starts well below 700, the id the repair test needs for its target.
  int32_t nextId = 500;
};

TEST_F(Player_Commands_Test, ACommandGivesEachOwnListedObjectItsOrderAsOftenAsRepeatedUpTo100) {
  struct Case {
    int32_t repeat;
    int32_t orders;
  };
  // Mode 0 replaces the queue once per command, not once per repeat: a repeat of 2 leaves two
  // orders. A repeat of 101 is cut to 100 and is not refused.
  for (const Case c : {Case{2, 2}, Case{0, 0}, Case{100, 100}, Case{101, 100}}) {
    Server_Character *const mine = Unit(0);
    Server_Character *const theirs = Unit(1);
    Send(0, Command(0, c.repeat, "Attack", "Attack", {mine->Network_Id(), theirs->Network_Id()}));
    EXPECT_EQ(mine->Order_Count(), c.orders) << c.repeat;
    EXPECT_EQ(theirs->Order_Count(), 0) << c.repeat;
  }
  // The interface state is taken from the message too, apart from any orders given.
  EXPECT_EQ(players[0]->Interface_State(), 7);
}

// A list naming an object again and again names it once: it gets one
// order, and a move of one object listed many times is a move of one.
TEST_F(Player_Commands_Test, AnObjectListedManyTimesIsCommandedOnce) {
  Server_Character *const unit = Unit(0);
  Server_Character *const other = Unit(0);
  const int32_t id = unit->Network_Id();
  Send(0, Command(Player_Commands::MODE_APPEND, 1, "Attack", "Attack", {id}));
  EXPECT_EQ(unit->Order_Count(), 1);
  Send(0, Command(Player_Commands::MODE_APPEND, 1, "Attack", "Attack", {id, id, other->Network_Id(), id}));
  // One more than before, although the list names the unit three times.
  EXPECT_EQ(unit->Order_Count(), 2);
  EXPECT_EQ(other->Order_Count(), 1);
  Server_Character *const walker = Unit(0);
  Send(0, Command(Player_Commands::MODE_APPEND, 1, "Command Move", "Move",
                  std::vector<int32_t>(600, walker->Network_Id())));
  EXPECT_EQ(walker->Order_Count(), 1);
}

// A queue takes orders up to the most and refuses those past it, a whole
// repeated command's worth too; an order that replaces the queue is taken.
TEST_F(Player_Commands_Test, AQueueTakesOrdersUpToTheMostAndRefusesThosePastIt) {
  constexpr auto MOST = static_cast<int32_t>(Order_Processor::MOST_ORDERS);
  Server_Character *const unit = Unit(0);
  const std::vector<int32_t> ids = {unit->Network_Id()};
  // Fills the queue to one short of the most, in steps no larger than a command may repeat. If the
  // most were 250 and the step 100, the commands would give 100, 100 and 49.
  for (int32_t given = 0; given < MOST - 1; given += Player_Commands::MAX_REPEAT) {
    Send(0, Command(Player_Commands::MODE_APPEND, std::min(Player_Commands::MAX_REPEAT, MOST - 1 - given), "Attack",
                    "Attack", ids));
  }
  ASSERT_EQ(unit->Order_Count(), MOST - 1);
  Send(0, Command(Player_Commands::MODE_APPEND, 1, "Attack", "Attack", ids));
  EXPECT_EQ(unit->Order_Count(), MOST);
  // The queue is full now: neither a single order nor a repeated command adds to it.
  Send(0, Command(Player_Commands::MODE_APPEND, 1, "Attack", "Attack", ids));
  Send(0, Command(Player_Commands::MODE_APPEND, Player_Commands::MAX_REPEAT, "Attack", "Attack", ids));
  EXPECT_EQ(unit->Order_Count(), MOST);
  Send(0, Command(0, 1, "Attack", "Attack", ids));
  EXPECT_EQ(unit->Order_Count(), 1);
}

TEST_F(Player_Commands_Test, AQueuedCommandIsKeptByItsOrderAndWithoutAnOrderBecomesAnAppendedCommand) {
  Server_Character *const unit = Unit(0);
  const Command_Blueprint *const attack = Command_Blueprint::Registry.Find_By_Name("Attack");
  Send(0, Command(0, 1, "Attack", "Attack", {unit->Network_Id()}));
  Send(0, Command(Player_Commands::MODE_APPEND, 1, "Attack", "Attack", {unit->Network_Id()}));
  // No order is named here, so the command itself has to be queued, inside an order of the
  // "Appended Command" blueprint.
  Send(0, Command(Player_Commands::MODE_APPEND, 1, nullptr, "Attack", {unit->Network_Id()}));
  ASSERT_EQ(unit->Order_Count(), 3);
  // The order given at once carries no command, because its command's sequences have already run
  // around it; the queued ones keep theirs for when they start.
  EXPECT_EQ(Order_Of(*unit, 0)->Command(), nullptr);
  EXPECT_EQ(Order_Of(*unit, 1)->Command(), attack);
  EXPECT_EQ(Order_Of(*unit, 2)->Blueprint(), Order_Blueprint::Registry.Find_By_Name("Appended Command"));
  EXPECT_EQ(Order_Of(*unit, 2)->Command(), attack);
}

// Given at once, a command runs its start sequence before the order and its
// post-order sequence after, each once and with the command's target found
// as the target; queued, neither runs now (the order runs them as it starts).
TEST_F(Player_Commands_Test, ACommandGivenAtOnceRunsItsSequencesAroundTheOrderWithItsTarget) {
  Server_Character *const unit = Unit(0);
  Server_Character *const target = Unit(1);
  Message message(M::ISSUE_COMMAND);
  const Order_Blueprint *const attack = Order_Blueprint::Registry.Find_By_Name("Attack");
  message.I32(0).Byte(0).Byte(0).I32(2).Byte(7);
  // The first id after the order is the target, which the sequences below must find.
  message.I32(attack->Get_Id()).I32(target->Network_Id()).I32(-1).F32(5.0f).F32(6.0f).F32(0).F32(0);
  message.I32(Command_Blueprint::Registry.Find_By_Name("Attack")->Get_Id()).Ids({unit->Network_Id()});
  Send(0, message);
  EXPECT_EQ(unit->Order_Count(), 2);
  // The repeat count is 2, yet renown shows a single run of the sequences: they belong to the
  // command, not to each of its orders.
  EXPECT_EQ(unit->Get_Item(Item("Renown")), 101.0f);
  EXPECT_EQ(target->Get_Item(Item("Wood")), 10.0f);
  // The target is set only while the sequences run; left in place, it would be picked up by
  // whatever ran next.
  EXPECT_EQ(Command_Blueprint::Current_Command_Target(), nullptr);

  Send(0, Command(Player_Commands::MODE_APPEND, 1, "Attack", "Attack", {unit->Network_Id()}));
  EXPECT_EQ(unit->Order_Count(), 3);
  // Queuing ran no sequence, so renown is unchanged.
  EXPECT_EQ(unit->Get_Item(Item("Renown")), 101.0f);
}

TEST_F(Player_Commands_Test, AMoveForTwoObjectsIsOneOrderEachAndForOneObjectFollowsTheRepeatCount) {
  Server_Character *const first = Unit(0);
  Server_Character *const second = Unit(0);
  // The repeat count of 3 is ignored for a group, which is planned as one move.
  Send(0, Command(1, 3, "Command Move", "Move", {first->Network_Id(), second->Network_Id()}));
  EXPECT_EQ(first->Order_Count(), 1);
  EXPECT_EQ(second->Order_Count(), 1);
  Server_Character *const alone = Unit(0);
  Send(0, Command(1, 3, "Command Move", "Move", {alone->Network_Id()}));
  EXPECT_EQ(alone->Order_Count(), 3);
}

// The repair's task finds what stands at network id 700.
// The repair's task finds what stands at network id 700. A command that
// is not dropped runs its start sequence, which adds 1 to the unit's
// renown.
TEST_F(Player_Commands_Test, ARepairAimedAtAWallPieceBecomesTheWallRepairForAllAndWithoutATargetIsDropped) {
  struct Case {
    const char *target;
    bool wallRepair;
    bool runs;
  };
  const Case cases[] = {
      {"Stockade Corner In", true, true},
      {"Unaligned Tower Stone", false, true},
      {nullptr, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.target != nullptr ? c.target : "no target");
    std::unique_ptr<Server_Building> target;
    if (c.target != nullptr) {
      // Creating the building is enough for the server to find it by its id; no player adopts it.
      // It is destroyed at the end of each case, so the next can use 700 again.
      target = std::make_unique<Server_Building>(700, Building_Blueprint::Registry.Find_By_Name(c.target));
    }
    const std::vector<Server_Character *> units = {Unit(0), Unit(0)};
    // The message asks for a plain repair each time. What stands at the target decides whether the
    // units get "Repair Wall" in its place.
    Send(0, Command(0, 1, "Repair", "Repair", {units[0]->Network_Id(), units[1]->Network_Id()}));
    for (Server_Character *const unit : units) {
      // The count is tested first because a dropped command leaves an empty queue, with no order
      // to look at.
      const bool wallRepair =
          unit->Order_Count() == 1 && Order_Of(*unit, 0)->Blueprint()->Get_Name() == std::string("Repair Wall");
      EXPECT_EQ(wallRepair, c.wallRepair);
      EXPECT_EQ(unit->Get_Item(Item("Renown")), c.runs ? 1.0f : 0.0f);
    }
  }
}

// Stockade pieces cost a wood each; the stockade is wall style 1.
TEST_F(Player_Commands_Test, AWallIsLaidOutPaidForPieceByPieceAndBuiltByTheBuildersThatTakeTheOrder) {
  struct Piece {
    const char *blueprint;
    float x;
    float z;
    float heading;
  };
  struct Case {
    const char *what;
    int16_t firstX;
    int16_t firstZ;
    int16_t lastX;
    int16_t lastZ;
    float wood;
    size_t builderOwner;  // 2: none named
    std::vector<Piece> built;
    float woodLeft;
  };
  const Piece first = {"Stockade", 2.5f, 2.5f, 0.0f};
  const Piece second = {"Stockade", 7.5f, 2.5f, 0.0f};
  // Messages name tiles and pieces stand at tile centres, so tile 2 is at 2 * 5 + 2.5 = 12.5. With
  // three wood, the L from tile 0, 0 to 2, 1 gets two straight pieces and the outer corner, and
  // the piece at 2, 1 is left out. A wall with an end off the landscape is not shortened to fit:
  // nothing of it is built or paid for.
  const Case cases[] = {
      {"a straight run", 0, 0, 2, 0, 10.0f, 0, {first, second, {"Stockade", 12.5f, 2.5f, 0.0f}}, 7.0f},
      {"an L with wood for three",
       0,
       0,
       2,
       1,
       3.0f,
       2,
       {first, second, {"Stockade Corner Out", 12.5f, 2.5f, Wall::THREE_HALVES_PI}},
       0.0f},
      // Drawn the other way round, the corner turns inward; it costs nothing.
      {"an L drawn back",
       2,
       1,
       0,
       0,
       10.0f,
       2,
       {{"Stockade", 12.5f, 7.5f, 0.0f},
        {"Stockade", 7.5f, 7.5f, 0.0f},
        {"Stockade Corner In", 2.5f, 7.5f, Wall::HALF_PI},
        {"Stockade", 2.5f, 2.5f, Wall::HALF_PI}},
       7.0f},
      // As far along x as along z: the first run goes along z.
      {"a square L",
       0,
       0,
       1,
       1,
       10.0f,
       2,
       {{"Stockade", 2.5f, 2.5f, Wall::THREE_HALVES_PI},
        {"Stockade Corner Out", 2.5f, 7.5f, Wall::HALF_PI},
        {"Stockade", 7.5f, 7.5f, Wall::PI}},
       7.0f},
      {"builders named, none taken", 0, 0, 2, 0, 10.0f, 1, {}, 10.0f},
      {"ending on the landscape's last tile", 10, 0, 11, 0, 10.0f, 2,
       {{"Stockade", 52.5f, 2.5f, 0.0f}, {"Stockade", 57.5f, 2.5f, 0.0f}}, 8.0f},
      {"ending off the landscape", 10, 0, 12, 0, 10.0f, 2, {}, 10.0f},
      {"starting off the landscape", -1, 0, 0, 0, 10.0f, 2, {}, 10.0f},
  };
  const Drawn_Landscape landscape(std::vector<std::string>(12, std::string(12, '.')), Drawn_Terrains{});
  const int16_t wood = Item("Wood");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    players[0]->Set_Item(wood, c.wood);
    // With an owner of 2 the builder is still created but not listed, so it must end up without
    // orders.
    Server_Character *const builder = Unit(c.builderOwner == 1 ? 1 : 0);
    Message message(M::BUILD_WALL);
    // The two ends as tile columns and rows, then a byte, the wall style and the builders.
    message.I16(c.firstX).I16(c.firstZ).I16(c.lastX).I16(c.lastZ).Byte(0).I32(1);
    message.Ids(c.builderOwner == 2 ? std::vector<int32_t>{} : std::vector<int32_t>{builder->Network_Id()});
    // Walls of earlier cases stay with the player, so only the pieces added by this one are
    // compared.
    const size_t before = players[0]->Objects(Server_Player::BUILDINGS).size();
    Send(0, message);
    const std::vector<Server_Side_Object *> &buildings = players[0]->Objects(Server_Player::BUILDINGS);
    // An ASSERT, because the loop below indexes the new pieces and would run past the list if some
    // were missing.
    ASSERT_EQ(buildings.size() - before, c.built.size());
    for (size_t i = 0; i < c.built.size(); ++i) {
      auto *const piece = dynamic_cast<Server_Building *>(buildings[before + i]);
      ASSERT_NE(piece, nullptr);
      EXPECT_EQ(piece->Blueprint()->Get_Name(), c.built[i].blueprint) << i;
      EXPECT_EQ(piece->position.x, c.built[i].x) << i;
      EXPECT_EQ(piece->position.z, c.built[i].z) << i;
      EXPECT_EQ(piece->heading, c.built[i].heading) << i;
      EXPECT_EQ(piece->Get_Item(Item("Building Paid For")), 1.0f) << i;
    }
    EXPECT_EQ(players[0]->Get_Item(wood), c.woodLeft);
    // A wall can be built without anyone named, as the cases with no builder show, but naming only
    // builders who cannot take the order stops it.
    const bool ordered = c.builderOwner == 0;
    ASSERT_EQ(builder->Order_Count(), ordered ? 1 : 0);
    if (ordered) {
      EXPECT_EQ(Order_Of(*builder, 0)->Blueprint()->Get_Name(), "Build Wall");
    }
    EXPECT_EQ(players[0]->Wall_Layout().Selected_Style(), 0) << "the style is the player's again";
  }
}

TEST_F(Player_Commands_Test, SevenCharactersFormNothing) {
  std::vector<int32_t> ids;
  for (int i = 0; i < 7; ++i) {
    ids.push_back(Unit(0)->Network_Id());
  }
  Send(0, Message(M::FORM_FORMATIONS).Ids(ids));
  EXPECT_TRUE(players[0]->Objects(Server_Player::FORMATIONS).empty());
}

TEST_F(Player_Commands_Test, TwelveCharactersOfTwoKindsFormOneFormationOfTheNineAndTheLaterNineLoseTheirOrders) {
  // Nine of kind 1 and three of kind 2. The three are too few for a formation of their own.
  const float kinds[] = {1, 2, 1, 1, 2, 1, 1, 1, 1, 2, 1, 1};
  std::vector<Server_Character *> units;
  std::vector<int32_t> ids;
  for (const float kind : kinds) {
    units.push_back(Unit(0, "Peasant", kind));
    // The second of two queued orders waits unstarted, so a cancellation shows.
    for (int order = 0; order < 2; ++order) {
      units.back()->Issue_Order_On(Order_Blueprint::Registry.Find_By_Name("Attack"), Player_Commands::MODE_APPEND,
                                   nullptr);
    }
    ids.push_back(units.back()->Network_Id());
  }
  // Listed along with the others and given a military value of 1 like the nine, but made from
  // another blueprint.
  Server_Character *const sheep = Unit(0, "Sheep", 1);
  ids.push_back(sheep->Network_Id());
  Send(0, Message(M::FORM_FORMATIONS).Ids(ids));
  EXPECT_EQ(players[0]->Objects(Server_Player::FORMATIONS).size(), 1u);
  for (size_t i = 0; i < units.size(); ++i) {
    // Of the nine, the first keeps its second order and the other eight have theirs cancelled. The
    // three of kind 2 keep theirs, since no formation took them. A cancelled order stays in the
    // queue, so index 1 can still be read.
    const bool cancelled = kinds[i] == 1 && i != 0;
    EXPECT_EQ(Order_Of(*units[i], 1)->State() == PROCESS_CANCELLED, cancelled) << i;
  }
}

// The ground and the placement services would take the building, so that
// the stock alone decides: a food cost of 5 needs 5 in stock.
TEST_F(Player_Commands_Test, AnUnaffordableBuildingIsNotPlacedPaidForOrBuilt) {
  const Fake_Building_Placement placement;
  const Flat_Ground ground;
  const int16_t food = Item("Food");
  const Building_Blueprint *const barn = Building_Blueprint::Registry.Find_By_Name("Barn");
  struct Case {
    float stock;
    size_t buildings;
    int32_t orders;
  };
  // The short stock first: the affordable one then stands where it would.
  for (const Case c : {Case{std::nextafter(5.0f, 0.0f), 0, 0}, Case{5.0f, 1, 1}}) {
    SCOPED_TRACE(c.stock);
    Server_Character *const builder = Unit(0);
    players[0]->Set_Item(food, c.stock);
    Message message(M::PLACE_BUILDING);
    message.I32(barn->Get_Id()).F32(10).F32(0).F32(10).F32(0).F32(0).I32(0).I32(0).Byte(0).Byte(0);
    message.Ids({builder->Network_Id()});
    // Send returns the number of requests refused. Too little stock does not count as one: the
    // message is accepted and simply has no effect.
    EXPECT_EQ(Send(0, message), 0);
    EXPECT_EQ(players[0]->Objects(Server_Player::BUILDINGS).size(), c.buildings);
    EXPECT_EQ(builder->Order_Count(), c.orders);
    if (c.buildings == 0) {
      EXPECT_EQ(players[0]->Get_Item(food), c.stock);
    } else {
      // Only a drop is checked here; the exact amount is the subject of the next test.
      EXPECT_LT(players[0]->Get_Item(food), c.stock);
    }
  }
}

TEST_F(Player_Commands_Test, APlacedBuildingIsPaidForByTheGameSetsPackageAndItsBuildersAreOrderedToBuildIt) {
  const Fake_Building_Placement placement;
  const Flat_Ground ground;
  const int16_t food = Item("Food");
  const Building_Blueprint *const barn = Building_Blueprint::Registry.Find_By_Name("Barn");
  Server_Character *const builder = Unit(0);
  players[0]->Set_Item(food, 8.0f);
  Message message(M::PLACE_BUILDING);
  message.I32(barn->Get_Id()).F32(10).F32(0).F32(10).F32(0).F32(0).I32(0).I32(0).Byte(0).Byte(0);
  message.Ids({builder->Network_Id()});
  Send(0, message);
  ASSERT_EQ(players[0]->Objects(Server_Player::BUILDINGS).size(), 1u);
  // 5.5 of the 8 are taken: the cost of 5 and another 0.5 from the package.
  EXPECT_EQ(players[0]->Get_Item(food), 2.5f) << "the cost and the package's half";
  ASSERT_EQ(builder->Order_Count(), 1);
  EXPECT_EQ(Order_Of(*builder, 0)->Blueprint(), Order_Blueprint::Registry.Find_By_Name("Build"));
}

TEST_F(Player_Commands_Test, AStampComesOnlyFromTheHostsOwnClientWithTheDeveloperSettingOn) {
  const Building_Blueprint *const barn = Building_Blueprint::Registry.Find_By_Name("Barn");
  struct Case {
    const char *what;
    size_t player;
    bool developer;
    int32_t refused;
  };
  // Player 1 is the host's own client and player 0 a remote one. The setting and the sender must
  // both be right, and each refused case has just one of them wrong.
  const Case cases[] = {
      {"host with the setting", 1, true, 0},
      {"host without the setting", 1, false, 1},
      {"remote with the setting", 0, true, 1},
  };
  for (const Case &c : cases) {
    Server_Request_Policy::Current().developerRequests = c.developer;
    Message message(M::STAMP_BUILDING);
    // The last byte is 0 for a new building. When it is 1, as in the next test, the id of a
    // building to move follows it.
    message.I32(barn->Get_Id()).F32(10).F32(0).F32(10).F32(0).F32(0).I32(0).I32(0).Byte(0);
    EXPECT_EQ(Send(c.player, message), c.refused) << c.what;
  }
}

// The host's developer moves the mill: a stand-in of the kind finds its
// place, and only the mill is left, where the stand-in stood.
TEST_F(Player_Commands_Test, AMovedBuildingTakesItsNewPlaceAndNoStandInIsKept) {
  Server_Request_Policy::Current().developerRequests = true;
  const Drawn_Landscape landscape(std::vector<std::string>(12, std::string(12, '.')), Drawn_Terrains{});
  auto *const mill = new Server_Building(nextId++, Building_Blueprint::Registry.Find_By_Name("Mill"));
  ASSERT_TRUE(players[1]->Adopt(mill));
  // Position 10, 10 lies in tile 2, 2 and the new place 40, 50 in tile 8, 10; these are the two
  // tiles watched below.
  mill->Set_Position({10.0f, 0.0f, 10.0f}, false);
  mill->Place_Footprint();
  const Landscape_Tile &before = *landscape.Get_Tile(2, 2);
  const Landscape_Tile &after = *landscape.Get_Tile(8, 10);
  // Makes sure the old tile is really blocked at the start, so that finding it passable later
  // shows the footprint was lifted.
  ASSERT_EQ(before.pathfindingState, Landscape_Tile::BLOCKED);
  const int32_t millId = mill->Blueprint()->Get_Id();
  const auto move = [&](const int32_t blueprint, const int32_t id) {
    Message message(M::STAMP_BUILDING);
    message.I32(blueprint);
    // The new x, y and z, a zero, the heading 1.5, another zero, the wall style 3, then 1 to ask
    // for a move and the building's id.
    message.F32(40).F32(0).F32(50).F32(0).F32(1.5f).I32(0).I32(3).Byte(1).I32(id);
    Send(1, message);
  };
  struct Case {
    const char *what;
    int32_t blueprint;
    int32_t id;
  };
  // Both requests are ignored without a reply. They run first, while the mill is still at x = 10,
  // so a change would show.
  const Case nothing[] = {
      {"not a building's blueprint", Character_Blueprint::Registry.Find_By_Name("Peasant")->Get_Id(),
       mill->Network_Id()},
      {"no building to move", millId, Unit(1)->Network_Id()},
  };
  for (const Case &c : nothing) {
    move(c.blueprint, c.id);
    EXPECT_TRUE(Replies().empty()) << c.what;
    EXPECT_EQ(mill->position.x, 10.0f) << c.what;
  }
  const int32_t standIn = level->Next_Network_Id();
  move(millId, mill->Network_Id());
  EXPECT_EQ(mill->position.x, 40.0f);
  EXPECT_EQ(mill->position.z, 50.0f);
  EXPECT_EQ(mill->heading, 1.5f);
  EXPECT_EQ(server.Find_Object(standIn), nullptr);
  EXPECT_EQ(players[1]->Objects(Server_Player::BUILDINGS), std::vector<Server_Side_Object *>{mill});
  // Unlike the style sent with a wall, the one sent here stays selected.
  EXPECT_EQ(players[1]->Wall_Layout().Selected_Style(), 3);
  EXPECT_EQ(before.pathfindingState, Landscape_Tile::PASSABLE);
  EXPECT_TRUE(before.Occupants().empty());
  EXPECT_EQ(after.pathfindingState, Landscape_Tile::BLOCKED);
  ASSERT_EQ(after.Occupants().size(), 1u) << "the mill's footprint, not the stand-in's";
  EXPECT_EQ(after.Occupants().front(), static_cast<Network_Aware_Object *>(mill));
  const std::vector<Reply> replies = Replies();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].target, players[1]->Network_Id());
  // One type byte and five floats: 1 + 5 * 4 = 21.
  ASSERT_EQ(replies[0].bytes.size(), 21u);
  EXPECT_EQ(replies[0].Type(), M::BUILDING_MOVED);
  float answered[5];
  // The floats begin at offset 1, which is not aligned for them, so they are copied out and not
  // read in place. They are x, y, z, another angle and the heading, of which the first, third and
  // fifth are checked.
  std::memcpy(answered, replies[0].bytes.data() + 1, sizeof answered);
  EXPECT_EQ(answered[0], 40.0f);
  EXPECT_EQ(answered[2], 50.0f);
  EXPECT_EQ(answered[4], 1.5f);
}

TEST_F(Player_Commands_Test, CancellingSpawnsRunsAtMostAsOftenAsTheQueueIsLong) {
  Server_Character *const unit = Unit(0);
  for (int order = 0; order < 2; ++order) {
    // Two orders, so that one has finished by the time of the message and the other is still
    // waiting.
    unit->Issue_Order_On(Order_Blueprint::Registry.Find_By_Name("Attack"), Player_Commands::MODE_APPEND, nullptr);
  }
  // Without its bound the count below would run for minutes.
  Send(0, Message(M::CANCEL_SPAWN_ORDERS).I32(3).I32(0x7FFFFFFF).Ids({unit->Network_Id()}));
  EXPECT_EQ(unit->Order_Count(), 1) << "the finished order purged, the waiting one kept: it is no spawn";
  // Cancelling by kind does reach the waiting attack. It is marked as cancelled and remains in the
  // queue, where the next line reads it.
  Send(0, Message(M::CANCEL_ORDERS_OF_KIND).I32(Order_Blueprint::Registry.Find_By_Name("Attack")->Get_Id())
              .Ids({unit->Network_Id()}));
  EXPECT_EQ(Order_Of(*unit, 0)->State(), PROCESS_CANCELLED);
}

TEST_F(Player_Commands_Test, AnArmyTakesEachOwnListedUnitOnceAndStandsWhereTheyStandOnAverage) {
  Server_Character *const west = Unit(0);
  Server_Character *const east = Unit(0);
  Server_Character *const theirs = Unit(1);
  west->Set_Position({0.0f, 1.0f, 0.0f}, false);
  east->Set_Position({10.0f, 3.0f, 20.0f}, false);
  // A quarter turn either way of -z: together they face -z.
  west->Set_Heading(0.0f, 0.5f, false);
  east->Set_Heading(0.0f, -0.5f, false);
  const int32_t host = Army_Blueprint::Registry.Find_By_Name("Host")->Get_Id();
  // The list has another player's unit in it and names west twice; neither may count towards the
  // members or the average.
  Send(0, Message(M::MAKE_ARMY).I32(host).Ids({west->Network_Id(), theirs->Network_Id(), east->Network_Id(),
                                                 west->Network_Id()}));
  ASSERT_EQ(players[0]->Objects(Server_Player::ARMIES).size(), 1u);
  auto *const army = dynamic_cast<Server_Army *>(players[0]->Objects(Server_Player::ARMIES).front());
  ASSERT_NE(army, nullptr);
  EXPECT_EQ(army->Characters(), (std::vector<Server_Side_Object *>{west, east}));
  // The units now belong to the army and leave the player's own list, though the player is still
  // found as their owner.
  EXPECT_TRUE(players[0]->Objects(Server_Player::CHARACTERS).empty());
  EXPECT_EQ(west->Owning_Player(), players[0]);
  EXPECT_EQ(theirs->Controller(), players[1]);
  // The average of x = 0 and 10, and below that of z = 0 and 20. Counting west twice would give
  // about 3.33 and 6.67.
  EXPECT_FLOAT_EQ(army->position.x, 5.0f);
  // Bodies stand on the ground, so the heights are the terrain's.
  EXPECT_FLOAT_EQ(army->position.y, (west->position.y + east->position.y) / 2.0f);
  EXPECT_FLOAT_EQ(army->position.z, 10.0f);
  EXPECT_NEAR(army->heading, 0.0f, 1e-6f);
}

// Only the player's own buildings with a footprint that are no wall piece
// keep the parameters their units take.
TEST_F(Player_Commands_Test, DefaultOrderParametersReachOnlyTheOwnBuildingsThatKeepThem) {
  struct Case {
    const char *building;
    size_t owner;
    bool kept;
  };
  // Each refused case fails for one reason: another player's building, one without a footprint,
  // and a wall piece.
  const Case cases[] = {
      {"Mill", 0, true},
      {"Mill", 1, false},
      {"Barn", 0, false},
      {"Stockade Corner In", 0, false},
  };
  Server_Character *const target = Unit(1);
  const Order_Blueprint *const attack = Order_Blueprint::Registry.Find_By_Name("Attack");
  std::vector<Server_Building *> buildings;
  for (const Case &c : cases) {
    auto *const building = new Server_Building(nextId++, Building_Blueprint::Registry.Find_By_Name(c.building));
    ASSERT_TRUE(players[c.owner]->Adopt(building));
    buildings.push_back(building);
    Message message(M::SET_DEFAULT_ORDER_PARAMETERS);
    // A character of the player's own is listed beside the building, to show that the message
    // copes with ids that are not buildings.
    message.Ids({building->Network_Id(), Unit(0)->Network_Id()});
    message.I32(attack->Get_Id()).I32(target->Network_Id()).I32(-1).F32(5.0f).F32(6.0f).F32(0).F32(0);
    Send(0, message);
    const Order_Parameters *const kept = building->Default_Order_Parameters();
    ASSERT_EQ(kept != nullptr, c.kept) << c.building << " of " << c.owner;
    if (kept != nullptr) {
      EXPECT_EQ(kept->orderBlueprint, attack);
      // The parameters hold the target itself and not just its id, which is why its destruction
      // matters below.
      EXPECT_EQ(kept->serverObject, target);
      EXPECT_EQ(kept->destination.x, 5.0f);
    }
  }
  // The player lets go of the target before it is deleted, so no list of the player's keeps a
  // dangling pointer.
  players[1]->Release_Member(target);
  delete target;
  EXPECT_EQ(buildings[0]->Default_Order_Parameters()->serverObject, nullptr) << "a target gone is let go";
  // Losing the target clears that one field; the rest of the parameters stay as they were set.
  EXPECT_EQ(buildings[0]->Default_Order_Parameters()->destination.x, 5.0f);
}

}  // namespace

}  // namespace player_commands_test
