/*
 * Tests how the Client takes in frames, plays them against its clock and sends its own. A running
 * client queues a frame until the clock reaches its stamp, while a standing one plays it on
 * arrival; each message then goes to the object its target id names, or to the client itself for
 * target 0. The client clock is shared by the whole process, so the fixture resets it and drives
 * it from a manual tick source. Tests normally place the clock with Run_At, hand over frames with
 * Deliver or Deliver_Own, and step time with Frame.
 */
#include "clientserver/CGamePacketBuffer.h"
#include "clientserver/Client.h"
#include "clientserver/Client_Host_Link.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"
#include "clientserver/Server.h"
#include "clientserver/Time_Manager.h"
#include "core/CStringTable.h"
#include "tests/clientserver/Malformed_Frames.h"
#include "tests/clientserver/Manual_Tick_Source.h"
#include "tests/clientserver/Test_Worlds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace client_test {

namespace {

class Recording_Client_Host : public Client_Host_Link {
 public:
  // Copies the frame, so later checks do not depend on the client's send buffer.
  void Send_To_Host(const uint8_t *frame, const uint32_t size) override {
    frames.emplace_back(frame, frame + size);
  }
  std::vector<std::vector<uint8_t>> frames;
};

class Client_Test : public ::testing::Test {
 protected:
  // The clock outlives each test, so time, target and tick source left by an earlier one are
  // replaced here.
  Client_Test() {
    Time_Manager &clock = Time_Manager::Client_Clock();
    clock.Reset();
    clock.Set_Chase_Target(0);
    clock.Set_Tick_Source(ticks);
  }
  // The manual source dies with the fixture while the clock lives on, so the clock has to be
  // pointed back at the system's source first.
  ~Client_Test() override { Time_Manager::Client_Clock().Set_Tick_Source(Tick_Source::System()); }

  static Time_Manager &Clock() { return Time_Manager::Client_Clock(); }

  // A running client whose clock stands at `at`, its target there too.
  void Run_At(const uint32_t at) {
    // Starts one first step short of the goal, so that the Update below lands exactly on it. The
    // value must be at least FIRST_STEP_MS, as the unsigned subtraction would wrap below that.
    Clock().Set_Time((at - Time_Manager::FIRST_STEP_MS) * 0.001f);
    Clock().Set_Chase_Target(at);
    client.Set_Running(true);
    client.Update();
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on.
    ASSERT_EQ(Clock().Current_Milliseconds(), at);
  }

  void Frame(const uint32_t realMilliseconds) {
    // Advances real time only. How far the client clock follows is its own affair, which is why
    // the tests compare with Current_Milliseconds and not with a sum of steps.
    ticks.Advance(realMilliseconds);
    client.Update();
  }

  // Hands the client a frame of messages stamped `stamp`, as the Server of
  // this process does.
  void Deliver(const uint32_t stamp, const std::vector<std::pair<int32_t, int32_t>> &targetsAndValues) {
    // Each pair becomes one message, in the order given. A queued frame is played after this local
    // buffer has gone out of scope.
    CGamePacketBuffer frame(256);
    for (const auto &[target, value] : targetsAndValues) {
      Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
      Write_Test_Message(packet, value);
      frame.Add(target, packet);
    }
    frame.Stamp_If_Unstamped(stamp);
    const uint8_t *messages = frame.Finish_For_Local();
    client.Receive_Frame(Received_Frame(messages, frame.Byte_Length(), frame.Message_Count(), frame.Time_Stamp()));
  }

  // A frame of one message to the client itself: the type and its payload.
  void Deliver_Own(const uint32_t stamp, const uint8_t type,
                   const std::function<void(Network_Packet &)> &payload = nullptr) {
    // Target 0 addresses the client. The type byte has to come before the payload, and types
    // without a payload leave the function null.
    CGamePacketBuffer frame(256);
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    packet.Write_Bytes(&type, 1);
    if (payload != nullptr) {
      payload(packet);
    }
    frame.Add(0, packet);
    frame.Stamp_If_Unstamped(stamp);
    const uint8_t *messages = frame.Finish_For_Local();
    client.Receive_Frame(Received_Frame(messages, frame.Byte_Length(), 1, frame.Time_Stamp()));
  }

  Manual_Tick_Source ticks;
  Recording_Client_World world;
  // Stands between world, which it is built on, and replica, which registers with it, so
  // construction and destruction both run in a workable order.
  Client client{world};
  Test_Client_Object replica{5};
};

TEST_F(Client_Test, AFrameIsPlayedWhenTheClockReachesItsStamp) {
  Run_At(4700);
  Deliver(5000, {{5, 1}});
  EXPECT_EQ(client.Queued_Frame_Count(), 1u);
  // Receiving a frame moves the chase target 200 ms past its stamp: 5000 gives 5200.
  EXPECT_EQ(Clock().Chase_Target(), 5200u);
  EXPECT_TRUE(replica.received.empty());
  while (Clock().Current_Milliseconds() < 5200) {
    Frame(20);
    EXPECT_EQ(replica.received.size(), Clock().Current_Milliseconds() >= 5000 ? 1u : 0u)
        << Clock().Current_Milliseconds();
  }
  EXPECT_EQ(client.Queued_Frame_Count(), 0u);
  EXPECT_EQ(client.Frames_Played(), 1);
}

// Both frames arrive before either is due, and the target follows the later one: 5200 + 200 =
// 5400. The second must still wait for its own stamp and not be played along with the first.
TEST_F(Client_Test, FramesBunchedInOneFrameArePlayedEachAtItsStamp) {
  Run_At(4900);
  Deliver(5000, {{5, 1}});
  Deliver(5200, {{5, 2}});
  EXPECT_EQ(Clock().Chase_Target(), 5400u);
  while (Clock().Current_Milliseconds() < 5400) {
    Frame(20);
    const uint32_t now = Clock().Current_Milliseconds();
    EXPECT_EQ(replica.received.size(), now >= 5200 ? 2u : now >= 5000 ? 1u : 0u) << now;
  }
  EXPECT_EQ(replica.received, (std::vector<int32_t>{1, 2}));
}

TEST_F(Client_Test, AStandingClientPlaysFramesOnArrivalInTheirOrder) {
  // The clock stands at 1000, so the two frames stamped 3000 are still waiting when the client is
  // stopped.
  Run_At(1000);
  Deliver(3000, {{5, 1}});
  Deliver_Own(3000, MESSAGE_PAUSED);  // queued behind the first
  client.Set_Running(false);
  // Arriving while the client stands: the waiting frames go first.
  Deliver(2000, {{5, 2}});
  EXPECT_EQ(replica.received, (std::vector<int32_t>{1, 2}));
  EXPECT_TRUE(Clock().Is_Paused());
  // Arrival order wins over stamps here: the frame stamped 2000 is played last, and it does not
  // pull the target back from 3200 to 2200.
  EXPECT_EQ(Clock().Chase_Target(), 3200u);
  EXPECT_EQ(client.Queued_Frame_Count(), 0u);
}

TEST_F(Client_Test, OwnMessagesMoveTheClientClock) {
  Run_At(1000);
  // A standing client plays on arrival, so each message below has taken effect by the next line.
  client.Set_Running(false);
  Deliver_Own(0, MESSAGE_SPEED, [](Network_Packet &p) { p.Write_Float(2.0f); });
  EXPECT_EQ(Clock().Multiplier(), 2.0f);
  Deliver_Own(0, MESSAGE_LOCK_CLOCK);
  Deliver_Own(0, MESSAGE_LOCK_CLOCK);
  Deliver_Own(0, MESSAGE_UNLOCK_CLOCK);
  // Locks are counted: two locks and one unlock leave 1. The full unlock further down drops the
  // count from 2 to 0 in one go.
  EXPECT_EQ(Clock().Lock_Count(), 1);
  Deliver_Own(0, MESSAGE_LOCK_CLOCK);
  Deliver_Own(0, MESSAGE_UNLOCK_CLOCK_FULLY);
  EXPECT_EQ(Clock().Lock_Count(), 0);

  // 145 does nothing unless the clock is paused, not even start the client.
  Deliver_Own(0, MESSAGE_RESUMED);
  EXPECT_FALSE(client.Is_Running());
  client.Set_Running(true);
  Deliver_Own(0, MESSAGE_PAUSED);
  // The client is running again, so the pause message waits in the queue and needs an Update to be
  // played. Playing it stops the client too, so the resume that follows is handled on arrival.
  Frame(10);
  EXPECT_TRUE(Clock().Is_Paused());
  EXPECT_FALSE(client.Is_Running());
  Deliver_Own(0, MESSAGE_RESUMED);
  EXPECT_FALSE(Clock().Is_Paused());
  EXPECT_TRUE(client.Is_Running());

  // The server's clock replaces ours, and the chase starts from it.
  client.Set_Running(false);
  Deliver_Own(0, MESSAGE_SERVER_CLOCK, [](Network_Packet &p) {
    Time_Manager server;
    server.Set_Time(42.0f);
    server.Lock();
    server.Write_To_Packet(p);
  });
  EXPECT_EQ(Clock().Current_Milliseconds(), 42000u);
  // The target is the server's time itself, without the 200 ms a frame stamp adds. The multiplier
  // of 2 set at the start gives way to the server's 1.
  EXPECT_EQ(Clock().Chase_Target(), 42000u);
  EXPECT_EQ(Clock().Lock_Count(), 1);
  EXPECT_EQ(Clock().Multiplier(), 1.0f);
}

// The server pauses the game where its clock stops, at the latest time a
// save holds: a pause there, to the millisecond, tells the player why; one a
// millisecond short of it is a pause like any other.
TEST_F(Client_Test, APauseAtTheLatestTimeASaveHoldsTellsThePlayerWhy) {
  // The two neighbouring values pin the comparison to the exact millisecond: the first pause must
  // leave messageLines empty.
  for (const uint32_t at : {Time_Manager::LATEST_MILLISECONDS - 1, Time_Manager::LATEST_MILLISECONDS}) {
    SCOPED_TRACE(at);
    world.messageLines.clear();
    Run_At(at);
    client.Set_Running(false);
    Deliver_Own(at, MESSAGE_PAUSED);
    ASSERT_TRUE(Clock().Is_Paused());
    ASSERT_EQ(Clock().Current_Milliseconds(), at);
    // The expected line comes from the same string table, so the test holds whatever the text is.
    const std::vector<std::wstring> told = {Global_String_Table().Lookup(L"GAME_TIME_AT_ITS_END")};
    EXPECT_EQ(world.messageLines, at == Time_Manager::LATEST_MILLISECONDS ? told : std::vector<std::wstring>{});
    // Without this the second round would start on a paused clock.
    Clock().Resume();
  }
}

// A host's clock is taken only within what a clock of this program holds:
// a time from 0 to 2^21 s and from 0 to 1024 locks.
TEST_F(Client_Test, AServerClockOutsideWhatAClockHoldsIsRefused) {
  struct Case {
    float time;
    int32_t locks;
    bool taken;
  };
  const float latest = Time_Manager::LATEST_TIME;
  // Both limits are themselves accepted. At 2^21 s neighbouring floats lie a quarter of a second
  // apart, so nextafter gives the smallest time that is too late. NaN needs its own case because
  // it compares false with either limit.
  const Case cases[] = {
      {0.0f, 0, true},
      {latest, Time_Manager::MOST_LOCKS, true},
      {-0.001f, 0, false},
      {std::nextafter(latest, 2.0f * latest), 0, false},
      {std::numeric_limits<float>::quiet_NaN(), 0, false},
      {1.0f, -1, false},
      {1.0f, Time_Manager::MOST_LOCKS + 1, false},
  };
  for (const Case &each : cases) {
    SCOPED_TRACE(testing::Message() << each.time << " s, " << each.locks << " locks");
    // A known state before each case: a refusal must leave 7 s and 0 locks, and the locks taken by
    // an accepted case must not carry over to the next.
    Clock().Set_Time(7.0f);
    Clock().Unlock_All();
    // Written field by field, since the test needs times and lock counts that a Time_Manager would
    // not hold. The order has to match what the client reads for a server clock.
    Deliver_Own(0, MESSAGE_SERVER_CLOCK, [&each](Network_Packet &p) {
      const uint8_t notPaused = 0;
      p.Write_Float(each.time);
      p.Write_Float(each.time);
      p.Write_Float(0.0f);
      p.Write_Float(1.0f);
      p.Write_Bytes(&notPaused, 1);
      p.Write_Int32(each.locks);
    });
    if (each.taken) {
      EXPECT_EQ(Clock().Current_Time(), each.time);
      EXPECT_EQ(Clock().Lock_Count(), each.locks);
    } else {
      EXPECT_EQ(Clock().Current_Time(), 7.0f);
      EXPECT_EQ(Clock().Lock_Count(), 0);
    }
  }
}

TEST_F(Client_Test, AMessageThatCannotBeReadEndsItsFrame) {
  // The second object shows at the end that a later intact frame reaches all its targets, not just
  // the first.
  Test_Client_Object other(6);
  // An unknown id, a type nobody knows, a truncated speed: each loses the
  // message after it, which nothing locates.
  Deliver(0, {{99, 1}, {5, 2}});
  Deliver_Own(0, 250);
  // The type byte is followed by two of the four bytes of a float, so the read runs out and the
  // multiplier has to stay at 1.
  CGamePacketBuffer truncated(64);
  Network_Packet speed(8);
  const uint8_t speedHead[3] = {MESSAGE_SPEED, 0x00, 0x40};
  speed.Write_Bytes(speedHead, 3);
  truncated.Add(0, speed);
  const uint8_t *wire = truncated.Finish_For_Send();
  client.Receive_Frame(Received_Frame::From_Wire(wire, truncated.Byte_Length()));
  EXPECT_TRUE(replica.received.empty());
  EXPECT_EQ(Clock().Multiplier(), 1.0f);
  Deliver(0, {{5, 3}, {6, 4}});
  EXPECT_EQ(replica.received, std::vector<int32_t>{3});
  EXPECT_EQ(other.received, std::vector<int32_t>{4});
}

TEST_F(Client_Test, MalformedFramesAreDroppedAndTheClientRunsOn) {
  // A damaged frame may still begin with readable messages; deliverable lists the values that
  // replica should get from it. Clearing first keeps the cases apart.
  for (const Malformed_Frame &bad : Malformed_Frames(5)) {
    replica.received.clear();
    client.Receive_Frame(Received_Frame::From_Wire(bad.bytes.data(), static_cast<uint32_t>(bad.bytes.size())));
    EXPECT_EQ(replica.received, bad.deliverable) << bad.name;
    EXPECT_EQ(client.Queued_Frame_Count(), 0u) << bad.name;
  }
  Run_At(1000);
  Deliver(1000, {{5, 7}});
  Frame(16);
  EXPECT_EQ(replica.received.back(), 7);
}

TEST_F(Client_Test, DeferredDeletionsHappenBeforeTheLevelUpdateOfTheSameFrame) {
  // Allocated with new because the client deletes it. The message handler asks twice, and the
  // object must still be deleted only once.
  auto *const doomed = new Test_Client_Object(6);
  replica.onMessage = [&] {
    client.Defer_Delete(doomed);
    client.Defer_Delete(doomed);
  };
  bool goneAtLevelUpdate = false;
  // Looks the id up from inside the level update, the one moment that shows whether the deletion
  // came first.
  world.onLevelUpdate = [&] { goneAtLevelUpdate = client.Find_Object(6) == nullptr; };
  Run_At(1000);
  // Run_At already ran an Update, whose steps would otherwise stand in the log.
  world.log.clear();
  Deliver(1010, {{5, 1}});
  Frame(16);
  EXPECT_TRUE(goneAtLevelUpdate);
  EXPECT_EQ(world.log, (std::vector<std::string>{"level", "sinking corpses", "schematics", "minimap", "players"}));
}

TEST_F(Client_Test, UpdatesDoNothingUntilRunningAndWorldStepsOnlyWhenTheClockMoved) {
  client.Update();
  EXPECT_TRUE(world.log.empty());
  Run_At(1000);
  // Run_At leaves the target at the clock's own time; a later one gives the clock room to move
  // once it is unlocked.
  Clock().Set_Chase_Target(2000);
  const int32_t framesBefore = client.Frame_Counter();
  world.log.clear();
  Clock().Lock();
  Frame(16);
  // With the clock locked the minimap and player steps still run, but the level, corpse and
  // schematic steps are left out and the frame counter stands still.
  EXPECT_EQ(world.log, (std::vector<std::string>{"minimap", "players"}));
  EXPECT_EQ(client.Frame_Counter(), framesBefore);
  Clock().Unlock();
  Frame(16);
  EXPECT_EQ(client.Frame_Counter(), framesBefore + 1);
}

TEST_F(Client_Test, SendHandsTheFrameToTheHostAndTheLocalServerOnlyWhenItHoldsMessages) {
  Recording_Server_World serverWorld;
  Server server(serverWorld);
  // Shares id 5 with replica: the message is addressed by that id, so it reaches this object on
  // the server side.
  Test_Server_Object twin(5);
  Test_Server_Object player(40);
  player.isPlayer = true;
  twin.Set_Controller(&player);
  twin.Set_Owner(&player);
  // Registers the player as the local one, to whom the server attributes frames from the client of
  // this process.
  server.Add_Player(&player, Server::LOCAL_PLAYER_ID);
  Recording_Client_Host host;
  client.Set_Host(&host);

  client.Send();
  EXPECT_TRUE(host.frames.empty());
  EXPECT_TRUE(twin.received.empty());

  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  Write_Test_Message(packet, 9);
  replica.Send_To_Server(packet);
  client.Send();
  ASSERT_EQ(host.frames.size(), 1u);
  EXPECT_EQ(twin.received, std::vector<int32_t>{9});
  EXPECT_EQ(twin.senders, std::vector<Server_Side_Object *>{&player});
  // The client does not stamp its frames.
  EXPECT_EQ(Received_Frame::From_Wire(host.frames[0].data(), static_cast<uint32_t>(host.frames[0].size())).Time_Stamp(),
            0u);
  // Sending empties the outgoing frame, so a second call has nothing to hand over and the host
  // still holds one.
  client.Send();
  EXPECT_EQ(host.frames.size(), 1u);
}

}  // namespace

}  // namespace client_test
