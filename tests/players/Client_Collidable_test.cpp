/*
 * Tests how a replica on the client reads timed moves, queues them and plays them back. A server
 * body writes a move into a packet, Test_Replica reads it, and Update with a time chosen by the
 * test then moves the replica while its overridden hooks record what was asked of the body. Later
 * tests cover headings and animations held back during a walk, messages cut short, and the level
 * that updates its replicas. Times are passed in by hand, so the expected positions follow from
 * each move's start and end.
 */
#include "clientserver/Network_Packet.h"
#include "objects/Client_Collidable.h"
#include "orders/Collision_Manager.h"
#include "orders/Server_Collidable.h"
#include "players/Client_Level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace client_collidable_test {

namespace {

// A replica that notes what its body was asked to do.
class Test_Replica : public Client_Collidable {
 public:
  // Client_Side_Object is a virtual base, so this most derived class has to construct it itself.
  Test_Replica() : Client_Side_Object(0), Client_Collidable(0) {}
  // Compares the new x with Position(), which must still hold the old place. Tiles are 5 units
  // wide here and only x counts: going from 0 to 12 gives tiles 0 and 2, a change, while 0 to 4
  // stays in tile 0.
  bool Accept_Position(const Vec3<float> &at, bool &tileChanged) override {
    tileChanged = std::floor(at.x / 5.0f) != std::floor(Position().x / 5.0f);
    return !refuse;
  }
  void Refresh_Sight_Area() override { ++sightRefreshes; }
  void Update_Movement_Animation(const float speed) override { speeds.push_back(speed); }
  void Stop_Movement_Animation() override { ++stops; }
  void Apply_Animation_State(const Pending_Animation &animation) override { started.push_back(animation.state); }

  // The message the server writes for the move, read as the client reads it.
  bool Receive(const float start, const float end, const Move_Command &command) {
    // The manager is a local, so it has to stop being current before this method returns, or the
    // current pointer would dangle.
    Collision_Manager manager;
    Collision_Manager::Set_Current(&manager);
    Server_Collidable body(1);
    body.Start_Move(start, end, command);
    manager.Update(0.0f);
    Network_Packet written(Network_Packet::MESSAGE_CAPACITY);
    body.Write_Move_State(written);
    Collision_Manager::Set_Current(nullptr);
    // The write position counts bits; adding 7 before dividing rounds up to whole bytes, so 9 bits
    // become 2 bytes.
    Network_Packet received(written.Stream().Aligned_Data(), (written.Stream().Write_Position() + 7) / 8);
    // The type byte is taken off first because Read_Move_Message gets the type as an argument and
    // expects the body next.
    uint8_t type = 0;
    received.Read_Bytes(&type, 1);
    return Read_Move_Message(received, type);
  }
  // A straight walk along x at z 0. Walk(1, 3, 0, 4) covers 4 units in 2 seconds.
  bool Walk(const float start, const float end, const float x0, const float x1) {
    return Receive(start, end, Move_Command::Straight({x0, 0.0f}, {x1, 0.0f}));
  }
  // Start and end times, the current move first and then the queue in order. An empty result means
  // nothing is playing and nothing waits.
  std::vector<std::pair<float, float>> Moves() const {
    std::vector<std::pair<float, float>> moves;
    if (Current_Move() != nullptr) {
      moves.emplace_back(Current_Move()->startTime, Current_Move()->endTime);
    }
    for (const Timed_Move &move : Queued_Moves()) {
      moves.emplace_back(move.startTime, move.endTime);
    }
    return moves;
  }

  bool refuse = false;
  int32_t sightRefreshes = 0;
  std::vector<float> speeds;
  int32_t stops = 0;
  std::vector<uint8_t> started;
};

using Moves = std::vector<std::pair<float, float>>;
constexpr float OPEN = Timed_Move::OPEN_END;

// A move with an open end is a rest. Both kinds of rest drop the current and queued moves, but
// only the straight one also sets the position.
TEST(Client_Collidable_Test, ARestingStraightPlacesAtOnceAndARestingArcOnlyClears) {
  Test_Replica replica;
  ASSERT_TRUE(replica.Walk(0.0f, 4.0f, 0.0f, 4.0f));
  ASSERT_TRUE(replica.Walk(4.0f, 8.0f, 4.0f, 8.0f));
  ASSERT_TRUE(replica.Receive(1.0f, OPEN, Move_Command::Arc({20.0f, 20.0f}, 3.0f, 0.0f, 1.0f, false)));
  EXPECT_TRUE(replica.Moves().empty());
  EXPECT_EQ(replica.Position(), (Vec3<float>{0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(replica.stops, 1);

  ASSERT_TRUE(replica.Walk(0.0f, 4.0f, 0.0f, 4.0f));
  ASSERT_TRUE(replica.Receive(2.0f, OPEN, Move_Command::Straight({12.0f, 3.0f}, {12.0f, 3.0f})));
  EXPECT_TRUE(replica.Moves().empty());
  EXPECT_EQ(replica.Position(), (Vec3<float>{12.0f, 0.0f, 3.0f}));
  EXPECT_EQ(replica.Heading(), 0.0f) << "a rest does not turn the body";
  // The place at x 12 lies in tile 2 and the old one in tile 0, hence one refresh.
  EXPECT_EQ(replica.sightRefreshes, 1);

  // Reading still succeeds here; the message is valid even though nothing is queued.
  ASSERT_TRUE(replica.Walk(5.0f, 5.0f, 0.0f, 4.0f));
  EXPECT_TRUE(replica.Moves().empty()) << "a move of no duration is dropped";
}

TEST(Client_Collidable_Test, PlaybackFollowsTheClockAndPlaysTheQueueInOrder) {
  Test_Replica replica;
  ASSERT_TRUE(replica.Walk(1.0f, 3.0f, 0.0f, 4.0f));
  ASSERT_TRUE(replica.Receive(3.0f, 5.0f, Move_Command::Straight({4.0f, 0.0f}, {4.0f, 6.0f})));
  replica.Update(0.5f);
  EXPECT_EQ(replica.Position(), (Vec3<float>{0.0f, 0.0f, 0.0f})) << "not begun";
  // Halfway through the move from 1 to 3, so x is 4 * (2 - 1) / 2 = 2.
  replica.Update(2.0f);
  EXPECT_EQ(replica.Position(), (Vec3<float>{2.0f, 0.0f, 0.0f}));
  EXPECT_FLOAT_EQ(replica.Heading(), std::numbers::pi_v<float> / 2.0f) << "along +x";
  EXPECT_EQ(replica.speeds, (std::vector<float>{2.0f}));
  // Past the end at 3 the body is first put on the end point. The next update finds that point
  // unchanged and only then retires the move, which is why the same time is passed twice.
  replica.Update(3.5f);
  EXPECT_EQ(replica.Position(), (Vec3<float>{4.0f, 0.0f, 0.0f}));
  replica.Update(3.5f);
  EXPECT_EQ(replica.Moves(), (Moves{{3.0f, 5.0f}})) << "a move ends once its point stops changing";
  replica.Update(4.0f);
  EXPECT_EQ(replica.Position(), (Vec3<float>{4.0f, 0.0f, 3.0f}));
  replica.Update(6.0f);
  replica.Update(6.0f);
  EXPECT_TRUE(replica.Moves().empty());
  // One stop for the two moves together.
  EXPECT_EQ(replica.stops, 1);

  // The walk would have put the body at x 6, z 0; a refusal leaves it where the second move ended.
  replica.refuse = true;
  ASSERT_TRUE(replica.Walk(6.0f, 8.0f, 4.0f, 8.0f));
  replica.Update(7.0f);
  EXPECT_EQ(replica.Position(), (Vec3<float>{4.0f, 0.0f, 6.0f})) << "the body refused the place";
}

// A newer move that starts before the queued ones end replaces what was to
// be played from its start on; the replica plays 0-2 with 2-4 and 4-6 queued.
TEST(Client_Collidable_Test, AMoveStartingEarlierCutsWhatWasToBePlayed) {
  struct Case {
    float start;
    Moves expected;
  };
  // The new move ends at 9 in each case. Starting at 3 it shortens 2-4 to 2-3 and drops 4-6;
  // starting at 4 it leaves 2-4 whole, and starting at 6 it is simply appended.
  const Case cases[] = {
      {1.0f, {{0.0f, 1.0f}, {1.0f, 9.0f}}},
      {3.0f, {{0.0f, 2.0f}, {2.0f, 3.0f}, {3.0f, 9.0f}}},
      {4.0f, {{0.0f, 2.0f}, {2.0f, 4.0f}, {4.0f, 9.0f}}},
      {6.0f, {{0.0f, 2.0f}, {2.0f, 4.0f}, {4.0f, 6.0f}, {6.0f, 9.0f}}},
  };
  for (const Case &c : cases) {
    Test_Replica replica;
    ASSERT_TRUE(replica.Walk(0.0f, 2.0f, 0.0f, 2.0f));
    ASSERT_TRUE(replica.Walk(2.0f, 4.0f, 2.0f, 4.0f));
    ASSERT_TRUE(replica.Walk(4.0f, 6.0f, 4.0f, 6.0f));
    ASSERT_TRUE(replica.Walk(c.start, 9.0f, 10.0f, 20.0f));
    EXPECT_EQ(replica.Moves(), c.expected) << c.start;
  }
  // Cutting the time must cut the path too: 8 units in 4 seconds is 2 a second, so one second
  // leaves an end point at x 2.
  Test_Replica cut;
  ASSERT_TRUE(cut.Walk(0.0f, 4.0f, 0.0f, 8.0f));
  ASSERT_TRUE(cut.Walk(1.0f, 3.0f, 10.0f, 20.0f));
  ASSERT_NE(cut.Current_Move(), nullptr);
  EXPECT_EQ(cut.Current_Move()->command.to, (Vec2<float>{2.0f, 0.0f})) << "the current move keeps its part before the cut";
}

TEST(Client_Collidable_Test, HeadingsAndAnimationsThatComeWhileWalkingWaitForTheEnd) {
  Test_Replica replica;
  Directional facing;
  facing.heading = 1.0f;
  const uint16_t code = facing.Pack_Angles();
  // Packing into 16 bits loses precision, so the exact comparisons use the unpacked code and not
  // 1.0.
  Directional expected;
  expected.Unpack_Angles(code);
  const auto heading = [&](const uint32_t stamp) {
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    packet.Write_Bytes(&code, 2);
    Network_Packet received(packet.Stream().Aligned_Data(), 2);
    received.Set_Time_Stamp(stamp);
    return replica.Defer_Heading(received);
  };
  ASSERT_TRUE(heading(100));
  EXPECT_EQ(replica.Heading(), expected.heading) << "nothing walks: at once";

  ASSERT_TRUE(replica.Walk(1.0f, 3.0f, 0.0f, 4.0f));
  replica.Update(2.0f);
  ASSERT_TRUE(heading(2500));
  Client_Collidable::Pending_Animation animation;
  animation.state = 7;
  EXPECT_TRUE(replica.Set_Pending_Animation(animation));
  EXPECT_FLOAT_EQ(replica.Heading(), std::numbers::pi_v<float> / 2.0f) << "the walk still turns the body";
  EXPECT_TRUE(replica.started.empty());
  // The first update reaches the end of the walk, the second ends it and lets the waiting heading
  // and animation through.
  replica.Update(3.0f);
  replica.Update(3.0f);
  EXPECT_EQ(replica.Heading(), expected.heading);
  EXPECT_EQ(replica.started, (std::vector<uint8_t>{7}));
  EXPECT_FALSE(replica.Set_Pending_Animation(animation)) << "resting: the caller starts it";

  // One byte is half a heading code, so the read has to fail.
  const uint8_t half = 0;
  Network_Packet shortHeading(&half, 1);
  EXPECT_FALSE(replica.Defer_Heading(shortHeading));
}

TEST(Client_Collidable_Test, TruncatedAndUnknownMessagesAreRefusedAndAWholeOneRead) {
  Test_Replica replica;
  Network_Packet written(Network_Packet::MESSAGE_CAPACITY);
  written.Write_Float(1.0f);
  written.Write_Float(2.0f);
  written.Write_Float(3.0f);
  written.Write_Float(4.0f);
  written.Write_Float(0.0f);
  written.Write_Float(2.0f);
  Network_Packet other(written.Stream().Aligned_Data(), 24);
  EXPECT_FALSE(replica.Read_Move_Message(other, 214));
  // 23 bytes cut the last float short by one byte, 20 bytes drop it entirely. Neither may leave a
  // partial move behind.
  for (const uint32_t bytes : {23u, 20u}) {
    Network_Packet received(written.Stream().Aligned_Data(), bytes);
    EXPECT_FALSE(replica.Read_Move_Message(received, Client_Collidable::MESSAGE_STRAIGHT_MOVE)) << bytes;
  }
  EXPECT_TRUE(replica.Moves().empty());
  Network_Packet whole(written.Stream().Aligned_Data(), 24);
  EXPECT_TRUE(replica.Read_Move_Message(whole, Client_Collidable::MESSAGE_STRAIGHT_MOVE));
  EXPECT_EQ(replica.Moves(), (Moves{{0.0f, 2.0f}}));
}

TEST(Client_Collidable_Test, TheLevelUpdatesItsReplicasEveryFrameWhileTheyLive) {
  // The level has to exist before the replicas, which join the current level as they are
  // constructed.
  Client_Level level(1, nullptr);
  ASSERT_EQ(Client_Level::Current(), &level);
  Test_Replica first;
  auto second = std::make_unique<Test_Replica>();
  EXPECT_EQ(level.Collidables().size(), 2u);
  ASSERT_TRUE(first.Walk(0.0f, 2.0f, 0.0f, 4.0f));
  ASSERT_TRUE(second->Walk(0.0f, 2.0f, 0.0f, 8.0f));
  // Destroyed with its move still pending, so the level must have forgotten it before the update
  // walks its list.
  second.reset();
  level.Update_Collidables(1.0f);
  EXPECT_EQ(level.Collidables().size(), 1u);
  EXPECT_EQ(first.Position().x, 2.0f);
}

}  // namespace

}  // namespace client_collidable_test
