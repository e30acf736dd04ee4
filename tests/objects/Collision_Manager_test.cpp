/*
 * Checks how moves of bodies are scheduled, ended, turned into positions and announced to clients.
 * A test starts or places bodies, then calls Update with a time, which takes in the changed moves
 * and ends those that finished before it, and then Update_Positions, which puts the bodies where
 * they are at that time. Ended moves land in one log shared by the test's bodies, so the order of
 * its entries is the order of firing. The fixture makes its manager current before any test body
 * exists and clears it after they are gone.
 */
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"
#include "clientserver/Server.h"
#include "clientserver/Time_Manager.h"
#include "core/Text_File_Parser.h"
#include "objects/Server_Container.h"
#include "objects/Server_Missile.h"
#include "orders/Collision_Manager.h"
#include "orders/Server_Collidable.h"
#include "terrain/Landscape.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/objects/Object_Test_Fixture.h"
#include "tests/objects/Spatial_Test_Support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace collision_manager_test {

namespace {

using Fired = std::vector<std::pair<int32_t, float>>;

// A body that logs its ended moves and walks on through its commands at
// one unit a second, as a walking unit does.
class Test_Body : public Server_Collidable {
 public:
  // The log is held by reference and must outlive the body. A kind other than 0 is an extra
  // interface id that the body will answer to.
  Test_Body(const int32_t id, Fired &log, const int32_t kind = 0)
      : Server_Persistent(id), Server_Collidable(id), log(log), kind(kind) {}

  // Lets one class pass for a building, a container or a missile, which the announcement test
  // needs; the rest goes to the base class.
  bool Query_Interface(const int32_t interfaceId, void **const part) override {
    if (kind != 0 && interfaceId == kind) {
      *part = this;
      return true;
    }
    return Server_Collidable::Query_Interface(interfaceId, part);
  }
  // The next command starts at endTime, not at the time of the update, so a long tick loses no
  // walking time. At one unit a second its length is its duration: a command of length 2 begun at
  // 1.5 ends at 3.5. Since that may still lie before the update's time, several commands can end
  // in one tick.
  void Move_Ended(const float endTime) override {
    log.emplace_back(Network_Id(), endTime);
    if (!commands.empty()) {
      // Copied out before the erase, which would leave a reference pointing at the wrong command
      // or past the end.
      const Move_Command next = commands.front();
      commands.erase(commands.begin());
      Start_Move(endTime, endTime + next.Get_Length(), next);
    } else if (restsWhenDone) {
      Server_Collidable::Move_Ended(endTime);
    }
  }
  // The reaction runs before the answer is returned, so it strikes while the manager is still
  // walking its bodies.
  Tile_Move Move_To_Tile_At(const Vec3<float> &) override {
    ++tileMoves;
    if (onTiles) {
      onTiles();
    }
    return tileAnswer;
  }
  Vec2<float> At(const float time) const {
    Vec2<float> at{0.0f, 0.0f};
    Position_At(time, at);
    return at;
  }

  Fired &log;
  const int32_t kind;
  std::vector<Move_Command> commands;
  // When false, the base class never hears that the move ended and the body keeps it.
  bool restsWhenDone = true;
  Tile_Move tileAnswer = Tile_Move::NONE;
  int32_t tileMoves = 0;
  // What the tile's occupants do when the body arrives.
  std::function<void()> onTiles;
};

Move_Command Line(const float x0, const float z0, const float x1, const float z1) {
  return Move_Command::Straight({x0, z0}, {x1, z1});
}

// What the server broadcast: per message its target and bytes.
class Byte_Recorder : public Frame_Message_Handler {
 public:
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    std::vector<uint8_t> bytes;
    // Stops when less than a whole byte is left, so padding bits at the end of a message do not
    // become a byte.
    while (packet.Stream().Unread_Bit_Count() >= 8) {
      uint8_t byte = 0;
      packet.Read_Bytes(&byte, 1);
      bytes.push_back(byte);
    }
    messages.emplace_back(target, bytes);
  }
  std::vector<std::pair<int32_t, std::vector<uint8_t>>> messages;
};

// Least significant byte first, as the packets carry it: 1.0f has the bits 0x3F800000 and gives 00
// 00 80 3F.
void Append_Float(std::vector<uint8_t> &bytes, const float value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  for (int32_t shift = 0; shift < 32; shift += 8) {
    bytes.push_back(static_cast<uint8_t>(bits >> shift));
  }
}

// A level's manager and a server whose broadcasts the test reads back; the
// ground, an 8 x 8 tile play area at height 2, only where a test lays it.
class Collision_Manager_Test : public ::testing::Test {
 protected:
  // The host is set so that frames sent by the server can be read back, and the clock starts at 0
  // so that no test depends on the time left by another.
  void SetUp() override {
    Collision_Manager::Set_Current(&manager);
    server.Set_Host(&host);
    Time_Manager::Server_Clock().Set_Time(0.0f);
  }
  void TearDown() override {
    Landscape::Set_Current(nullptr);
    Collision_Manager::Set_Current(nullptr);
    Time_Manager::Server_Clock().Reset();
  }
  // Corners, not tiles, carry the heights: 8 x 8 tiles need 9 x 9 = 81. Tests that skip this have
  // no ground, and their bodies keep a height of 0.
  void Lay_Ground() {
    Landscape::Build_Input input;
    input.gridWidth = 9;
    input.gridHeight = 9;
    input.heights.assign(81, 2.0f);
    ASSERT_TRUE(ground.Build(input));
    Landscape::Set_Current(&ground);
  }
  // Messages wait in the server until the flush, so that comes first. The frames are cleared after
  // reading, which makes each call return only what was sent since the one before.
  std::vector<std::pair<int32_t, std::vector<uint8_t>>> Broadcasts() {
    server.Flush();
    Byte_Recorder recorder;
    for (const std::vector<uint8_t> &frame : host.broadcast) {
      Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(recorder);
    }
    host.broadcast.clear();
    return recorder.messages;
  }

  Collision_Manager manager;
  Landscape ground;
  // Declared ahead of the server, which is built on it and must be destroyed before it.
  Recording_Server_World world;
  Frame_Recording_Host host;
  Server server{world};
  Fired fired;
};

TEST_F(Collision_Manager_Test, MovesEndEarliestFirstStrictlyBeforeNowAndRestingBodiesNever) {
  Test_Body late(1, fired);
  Test_Body early(2, fired);
  Test_Body now(3, fired);
  Test_Body resting(4, fired);
  late.Start_Move(0.0f, 2.0f, Line(0, 0, 2, 0));
  early.Start_Move(0.0f, 1.0f, Line(0, 0, 1, 0));
  now.Start_Move(0.0f, 3.0f, Line(0, 0, 3, 0));
  resting.Place_At(0.0f, {5.0f, 5.0f});
  // The ends at 1.0 and 2.0 lie before 3.0 and fire in that order, although the later one was
  // started first. The end at 3.0 is not strictly before it and waits.
  manager.Update(3.0f);
  EXPECT_EQ(fired, (Fired{{2, 1.0f}, {1, 2.0f}})) << "the move ending exactly now waits for the next tick";
  EXPECT_TRUE(now.Is_Moving());
  EXPECT_FALSE(late.Is_Moving()) << "a body that does not walk on rests";
  EXPECT_EQ(late.At(100.0f), (Vec2<float>{2.0f, 0.0f})) << "at its end point";
  manager.Update(3.5f);
  EXPECT_EQ(fired.back(), (std::pair<int32_t, float>{3, 3.0f}));
  EXPECT_EQ(fired.size(), 3u);
  EXPECT_TRUE(manager.Dirty().empty());
  // Bodies at rest stay in the schedule, which is why all four are still there, although the
  // resting one never fired.
  EXPECT_EQ(manager.Schedule().size(), 4u);
}

TEST_F(Collision_Manager_Test, ChainedCommandsStartAtThePreviousEndWithinOneTick) {
  Test_Body walker(1, fired);
  // The first move ends at 1.5; the second is 2 long and ends at 3.5; the third is 3 long and runs
  // until 6.5. Update(4) therefore ends two moves and leaves the third under way.
  walker.commands = {Line(1, 0, 1, 2), Line(1, 2, 4, 2)};
  walker.Start_Move(0.5f, 1.5f, Line(0, 0, 1, 0));
  manager.Update(4.0f);
  EXPECT_EQ(fired, (Fired{{1, 1.5f}, {1, 3.5f}})) << "the second command began at 1.5 and lasts 2 s";
  ASSERT_TRUE(walker.Is_Moving());
  EXPECT_EQ(walker.Current_Move().startTime, 3.5f);
  EXPECT_EQ(walker.Current_Move().endTime, 6.5f);
  // Half a second into the third command the body is half a unit past (1, 2), at (1.5, 2). A
  // heading of a quarter turn looks along positive x.
  manager.Update_Positions(4.0f);
  EXPECT_FLOAT_EQ(walker.position.x, 1.5f);
  EXPECT_FLOAT_EQ(walker.position.z, 2.0f);
  EXPECT_FLOAT_EQ(walker.heading, std::numbers::pi_v<float> / 2.0f);
}

// In every quadrant the heading looks along the way, and the packed code
// the replica hears keeps the pitch.
TEST_F(Collision_Manager_Test, AWalkTurnsTheBodyAlongItsWayInEveryDirection) {
  // Each way has length 1, so it can be compared directly with the direction the heading gives
  // back.
  const Vec2<float> ways[] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}, {-0.6f, -0.8f}, {0.6f, -0.8f}};
  for (const Vec2<float> &way : ways) {
    Server_Collidable body(4);
    body.Start_Move(0.0f, 1.0f, Line(10.0f, 10.0f, 10.0f + way.x, 10.0f + way.y));
    manager.Update(0.0f);
    manager.Update_Positions(0.5f);
    Directional sent;
    sent.Unpack_Angles(body.Pack_Angles());
    EXPECT_EQ(sent.pitch, 0.0f) << way.x << " " << way.y;
    // Compared as a direction rather than an angle, since two angles a full turn apart mean the
    // same heading.
    const Vec2<float> looks = Server_Collidable::Facing_To_Direction(body.heading);
    EXPECT_NEAR(looks.x, way.x, 1e-5f) << way.x << " " << way.y;
    EXPECT_NEAR(looks.y, way.y, 1e-5f) << way.x << " " << way.y;
  }
}

// A body that keeps its ended move, and one placed while it was scheduled,
// would otherwise stay first in the schedule and fire at every pass.
TEST_F(Collision_Manager_Test, EveryFiredMoveLeavesTheFrontOfTheSchedule) {
  Test_Body stubborn(1, fired);
  stubborn.restsWhenDone = false;
  stubborn.Start_Move(0.0f, 1.0f, Line(0, 0, 3, 0));
  Server_Collidable placed(2);
  placed.Start_Move(0.0f, 10.0f, Line(0, 0, 10, 0));
  manager.Update(0.0f);
  // Placing interrupts the walk at its present point: 4 of 10 seconds along a 10-unit line is (4,
  // 0). From there a move that starts and ends at 4.0 leads to (7, 7).
  placed.Place_At(4.0f, {7.0f, 7.0f});
  EXPECT_EQ(placed.Current_Move().endTime, 4.0f) << "a move of no duration from where it was";
  EXPECT_EQ(placed.Current_Move().command.from, (Vec2<float>{4.0f, 0.0f}));
  // The move of no duration ends exactly at 4.0 and so does not fire yet, but the body must
  // already stand at its end point. Update(5) then ends it.
  manager.Update(4.0f);
  manager.Update_Positions(4.0f);
  EXPECT_EQ(placed.position, (Vec3<float>{7.0f, 0.0f, 7.0f})) << "never back where it came from";
  manager.Update(5.0f);
  // Only the stubborn body logs its ends, and it has a single entry after three updates.
  EXPECT_EQ(fired, (Fired{{1, 1.0f}}));
  EXPECT_FALSE(stubborn.Is_Moving());
  EXPECT_FALSE(placed.Is_Moving());
  // A body at rest answers with its end point for later times too.
  Vec2<float> at{0.0f, 0.0f};
  placed.Position_At(9.0f, at);
  EXPECT_EQ(at, (Vec2<float>{7.0f, 7.0f}));
}

TEST_F(Collision_Manager_Test, TheWalkPlacesEachMovingBodyOnceAndClampsItIntoThePlayArea) {
  Lay_Ground();
  const Landscape::Box &area = ground.Play_Area();
  Test_Body refused(1, fired);
  refused.tileAnswer = Server_Collidable::Tile_Move::REFUSED;
  Test_Body stepping(2, fired);
  stepping.tileAnswer = Server_Collidable::Tile_Move::MOVED;
  Test_Body leaving(3, fired);
  refused.Start_Move(0.0f, 10.0f, Line(1, 1, 11, 1));
  stepping.Start_Move(0.0f, 10.0f, Line(1, 3, 11, 3));
  leaving.Start_Move(0.0f, 10.0f, Line(area.maxX - 5.0f, 5, area.maxX + 5.0f, 5));
  // Update has to come first: it takes the three new moves into the schedule that Update_Positions
  // walks.
  manager.Update(8.0f);
  manager.Update_Positions(8.0f);
  EXPECT_EQ(refused.tileMoves, 1) << "a refusing body does not restart the walk for ever";
  // A refusal leaves the whole position untouched, height included.
  EXPECT_EQ(refused.position, (Vec3<float>{0.0f, 0.0f, 0.0f})) << "its tiles refused the place";
  EXPECT_EQ(stepping.tileMoves, 1);
  // One unit a second for 8 seconds from x = 1 gives x = 9; the y of 2 comes from the ground.
  EXPECT_EQ(stepping.position, (Vec3<float>{9.0f, 2.0f, 3.0f})) << "at terrain height";
  // The line would put it at maxX - 5 + 8 = maxX + 3, so it is held one unit inside the edge.
  EXPECT_EQ(leaving.position.x, area.maxX - 1.0f);
  manager.Update_Positions(8.0f);
  EXPECT_EQ(stepping.tileMoves, 1) << "a placed body is already where it belongs";
}

// Arrivals on tiles raise events whose reactions may stop or kill the
// bodies after the one arriving; the walk goes on past them, once.
TEST_F(Collision_Manager_Test, TheWalkGoesOnPastBodiesThatAnArrivalStoppedOrKilled) {
  Test_Body first(1, fired);
  // Held by pointer so that the reaction below can destroy it in the middle of the walk.
  auto doomed = std::make_unique<Test_Body>(2, fired);
  Test_Body stopped(3, fired);
  Test_Body last(4, fired);
  // The ends at 10, 11, 12 and 13 put the bodies in this order in the schedule, so the first one
  // arrives before the other three are reached. All walk one unit a second and would be at x = 5
  // at time 5.
  first.Start_Move(0.0f, 10.0f, Line(0, 0, 10, 0));
  doomed->Start_Move(0.0f, 11.0f, Line(0, 1, 11, 1));
  stopped.Start_Move(0.0f, 12.0f, Line(0, 2, 12, 2));
  last.Start_Move(0.0f, 13.0f, Line(0, 3, 13, 3));
  for (Test_Body *const body : {&first, doomed.get(), &stopped, &last}) {
    body->tileAnswer = Server_Collidable::Tile_Move::MOVED;
  }
  // Runs inside Update_Positions, from the first body's arrival. It runs again at 5.5, where
  // resetting the empty pointer does nothing and the stopped body is placed at the same point once
  // more.
  first.onTiles = [&] {
    doomed.reset();
    stopped.Place_At(5.0f, {7.0f, 7.0f});
  };
  manager.Update(0.0f);
  manager.Update_Positions(5.0f);
  EXPECT_EQ(first.tileMoves, 1);
  EXPECT_EQ(stopped.tileMoves, 0) << "taken off the schedule until the next update";
  EXPECT_EQ(last.tileMoves, 1);
  EXPECT_EQ(last.position.x, 5.0f);
  // The update takes the stopped body back into the schedule, now with its new place.
  manager.Update(5.5f);
  manager.Update_Positions(5.5f);
  EXPECT_EQ(stopped.position, (Vec3<float>{7.0f, 0.0f, 7.0f}));
  EXPECT_EQ(first.tileMoves, 2);
}

TEST_F(Collision_Manager_Test, BodiesLeaveTheManagerAsTheyDieAndOutliveIt) {
  auto body = std::make_unique<Test_Body>(1, fired);
  body->Set_Radius(2.0f);
  body->Start_Move(0.0f, 1.0f, Line(0, 0, 1, 0));
  manager.Update(0.0f);
  // Restarted after the update, the body is in the schedule from before and changed since, so its
  // death has to clear it from the changed ones as well.
  body->Start_Move(0.0f, 2.0f, Line(0, 0, 2, 0));
  EXPECT_EQ(manager.Registered().size(), 1u);
  body.reset();
  EXPECT_TRUE(manager.Schedule().empty());
  EXPECT_TRUE(manager.Dirty().empty());
  EXPECT_TRUE(manager.Registered().empty());
  // A dead body left in a list would be reached here, and its end at 1.0 or 2.0 would be logged.
  manager.Update(5.0f);
  EXPECT_TRUE(fired.empty());

  // Placed and gone before the next update, oldest first and newest first.
  for (const bool oldestFirst : {true, false}) {
    // Three bodies are placed but not yet taken in by an update when they die. Removing them from
    // either end checks that the list of changed bodies stays whole, with the kept body still in
    // it.
    std::vector<std::unique_ptr<Test_Body>> placed;
    for (int32_t id = 10; id < 13; ++id) {
      placed.push_back(std::make_unique<Test_Body>(id, fired));
      placed.back()->Place_At(5.0f, {1.0f, 1.0f});
    }
    Test_Body kept(13, fired);
    kept.Start_Move(5.0f, 6.0f, Line(1, 1, 2, 1));
    for (size_t i = 0; i < placed.size(); ++i) {
      placed[oldestFirst ? i : placed.size() - 1 - i].reset();
    }
    manager.Update(7.0f);
    // Only the kept body fires, at its end of 6.0; the placed ones, due at 5.0, must not.
    EXPECT_EQ(fired, (Fired{{13, 6.0f}})) << oldestFirst;
    EXPECT_TRUE(manager.Dirty().empty()) << oldestFirst;
    fired.clear();
  }

  // Declared outside the block so that it outlives the second manager, under which it is placed.
  Test_Body survivor(2, fired);
  {
    Collision_Manager level;
    Collision_Manager::Set_Current(&level);
    Test_Body other(3, fired);
    other.Place_At(0.0f, {1.0f, 1.0f});
    level.Update(0.0f);
    survivor.Place_At(0.0f, {1.0f, 1.0f});
    // Switched back before the second manager is destroyed at the end of the block. Its
    // destruction must then leave the current pointer alone.
    Collision_Manager::Set_Current(&manager);
  }
  EXPECT_EQ(Collision_Manager::Current(), &manager);
  // Having lost the manager it was placed under, the body must still be able to enter this one and
  // fire there.
  survivor.Start_Move(0.0f, 1.0f, Line(0, 0, 1, 0));
  manager.Update(3.0f);
  EXPECT_EQ(fired, (Fired{{2, 1.0f}}));
}

TEST_F(Collision_Manager_Test, MoveMessagesAreWrittenFieldByField) {
  Server_Collidable body(9);
  body.Start_Move(1.5f, 4.0f, Line(1, 2, 3, 4));
  manager.Update(0.0f);
  Network_Packet straight(Network_Packet::MESSAGE_CAPACITY);
  body.Write_Move_State(straight);
  // One message byte, then from x and z, to x and z, start time and end time, each float in four
  // bytes.
  std::vector<uint8_t> expected{215};
  for (const float value : {1.0f, 2.0f, 3.0f, 4.0f, 1.5f, 4.0f}) {
    Append_Float(expected, value);
  }
  EXPECT_EQ(Written_Bytes(straight), expected);

  // The arc's values follow its message byte in the order of the arguments, with the flag as a
  // single byte and the start time after it. The end time is FOREVER, whose bits 0x7F7FFFFF, the
  // largest finite float, are spelled out below low byte first.
  body.Start_Move(4.0f, Server_Collidable::FOREVER, Move_Command::Arc({5.0f, 6.0f}, 2.0f, 0.5f, 1.5f, true));
  manager.Update(0.0f);
  Network_Packet arc(Network_Packet::MESSAGE_CAPACITY);
  body.Write_Move_State(arc);
  expected = {216};
  for (const float value : {5.0f, 6.0f, 2.0f, 0.5f, 1.5f}) {
    Append_Float(expected, value);
  }
  expected.push_back(1);
  Append_Float(expected, 4.0f);
  expected.insert(expected.end(), {0xFF, 0xFF, 0x7F, 0x7F});
  EXPECT_EQ(Written_Bytes(arc), expected);
}

TEST_F(Collision_Manager_Test, MovesAreAnnouncedExceptTheFirstAndThoseOfBodiesThatNeverWalk) {
  struct Case {
    int32_t kind;
    size_t announced;
  };
  // Each kind is paired with the number of messages its second move should cause; 0 stands for a
  // plain body.
  const Case cases[] = {
      {0, 1},
      {Server_Side_Object::SERVER_BUILDING_ID, 0},
      {Server_Container::SERVER_CONTAINER_ID, 0},
      {Server_Missile::SERVER_MISSILE_ID, 0},
  };
  for (const Case &c : cases) {
    Test_Body body(20, fired, c.kind);
    body.Place_At(0.0f, {1.0f, 1.0f});
    manager.Update(0.0f);
    // Reading the broadcasts here also empties the host, so the next call counts only what the
    // second move sent.
    EXPECT_TRUE(Broadcasts().empty()) << "the creation state carries the first place";
    body.Start_Move(0.0f, 2.0f, Line(1, 1, 3, 1));
    manager.Update(0.0f);
    const auto sent = Broadcasts();
    // Stops the test on a wrong count, so that sent[0] below is not read from an empty list.
    ASSERT_EQ(sent.size(), c.announced) << c.kind;
    if (c.announced != 0) {
      EXPECT_EQ(sent[0].first, 20);
      EXPECT_EQ(sent[0].second.front(), Server_Collidable::MESSAGE_STRAIGHT_MOVE);
    }
  }
}

TEST_F(Collision_Manager_Test, PositionInsideThePlayAreaPlacesTheBodyAndOutsideIsIgnored) {
  Lay_Ground();
  // A time other than 0 shows that the keyword takes the start of the placement from the server
  // clock.
  Time_Manager::Server_Clock().Set_Time(3.0f);
  struct Case {
    const char *line;
    Vec3<float> position;
  };
  // The area is 8 tiles a side; -1 lies before its edge and 40 beyond the far one. Ignored
  // positions leave the body at the origin.
  const Case cases[] = {
      {"POSITION 10 7 12\n", {10.0f, 7.0f, 12.0f}},
      {"POSITION -1 7 12\n", {0.0f, 0.0f, 0.0f}},
      {"POSITION 10 7 40\n", {0.0f, 0.0f, 0.0f}},
  };
  for (const Case &c : cases) {
    // A fresh body for each line, so a place taken from one case cannot pass for the result of the
    // next.
    Server_Collidable body(5);
    const std::vector<int32_t> refused = spatial_test::Read_Lines(
        c.line, [](Text_File_Parser &parser) { Server_Spatial::Add_Keyword_Tables(parser); },
        [&](Text_File_Parser &parser) { return body.Read_Keyword(parser); });
    EXPECT_TRUE(refused.empty()) << c.line << "the line is consumed either way";
    EXPECT_EQ(body.position, c.position) << c.line << "as read, without the terrain's height";
    // The accepted line has a nonzero x and starts at the clock's 3.0; an ignored one leaves the
    // start time at 0.
    EXPECT_EQ(body.Current_Move().startTime, c.position.x != 0.0f ? 3.0f : 0.0f) << c.line;
  }
}

}  // namespace

}  // namespace collision_manager_test
