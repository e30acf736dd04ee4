/*
 * Drives a real Server through a fake world, a hand-cranked tick source and a host that records
 * frames, then decodes those frames to see what clients would be told. Client input goes in
 * through Receive or Receive_Code; Frame advances real time, updates the server and flushes what
 * it queued, and Recording_Host keeps the resulting bytes. The tests cover tick timing, pausing,
 * the destruction and transfer registers, message routing and the refusal of bad input. The server
 * clock is shared by the process, so the fixture resets it on entry and gives it back the system
 * tick source on exit.
 */
#include "clientserver/CGamePacketBuffer.h"
#include "clientserver/Client.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Local_Message_Listener.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Host_Link.h"
#include "clientserver/Time_Manager.h"
#include "core/Safe_Reference_Target.h"
#include "tests/clientserver/Malformed_Frames.h"
#include "tests/clientserver/Manual_Tick_Source.h"
#include "tests/clientserver/Test_Worlds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace server_test {

namespace {

// One message of a sent frame, read back with the layouts the server writes.
struct Sent_Message {
  int32_t target;
  uint8_t type;
  // Doubles hold both the 32-bit integers and the floats of the messages without loss, so one list
  // serves every type.
  std::vector<double> values;
};

// Reads a type byte and then the body that belongs to that type. The reads must match what the
// sender wrote, in order and width, because the messages of a frame carry no mark telling where
// the next one starts.
class Message_Decoder : public Frame_Message_Handler {
 public:
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    Sent_Message message{target, 0, {}};
    packet.Read_Bytes(&message.type, 1);
    switch (message.type) {
      case MESSAGE_SERVER_TICK:
      case MESSAGE_SPEED:
        message.values.push_back(packet.Read_Float());
        break;
      case MESSAGE_OBJECT_CREATED:
        message.values.push_back(packet.Read_Int32());
        // The bounds take part in reading the value, so they have to be the same 0 to 12 the
        // sender used.
        message.values.push_back(packet.Read_Ranged(0, 12));
        message.values.push_back(packet.Read_Int32());
        message.values.push_back(packet.Read_Int32());
        break;
      case MESSAGE_NEW_HOLDER:
      case TEST_UPDATE_CODE:
      case TEST_UPDATE_CODE + 1:
      case TEST_MESSAGE:
        message.values.push_back(packet.Read_Int32());
        break;
      // Types not listed, such as MESSAGE_OBJECT_DELETED or MESSAGE_PAUSED, are noted with their
      // target and type and get no values.
      default:
        break;
    }
    messages.push_back(message);
  }

  std::vector<Sent_Message> messages;
};

// A frame as the host was given it. The stamp and messages are parsed from the bytes on each call,
// so a test sees what a receiver would read from the wire.
struct Sent_Frame {
  int32_t playerId;  // -1: to all
  std::vector<uint8_t> bytes;

  uint32_t Stamp() const { return Received_Frame::From_Wire(bytes.data(), Size()).Time_Stamp(); }
  uint32_t Size() const { return static_cast<uint32_t>(bytes.size()); }
  std::vector<Sent_Message> Messages() const {
    Message_Decoder decoder;
    Received_Frame::From_Wire(bytes.data(), Size()).Deliver(decoder);
    return decoder.messages;
  }
};

// Stands in for the network. Frames are copied as they arrive, so a test can look at them after
// the server has moved on; -1 marks a frame sent to all players.
class Recording_Host : public Server_Host_Link {
 public:
  void Send_To_All(const uint8_t *frame, const uint32_t size) override {
    frames.push_back({-1, std::vector<uint8_t>(frame, frame + size)});
  }
  void Send_To_Player(const int32_t playerId, const uint8_t *frame, const uint32_t size) override {
    frames.push_back({playerId, std::vector<uint8_t>(frame, frame + size)});
  }
  bool Is_Congested() override { return false; }

  // Every message sent to all, in order.
  std::vector<Sent_Message> Broadcasts() const {
    std::vector<Sent_Message> all;
    for (const Sent_Frame &frame : frames) {
      if (frame.playerId == -1) {
        const std::vector<Sent_Message> messages = frame.Messages();
        all.insert(all.end(), messages.begin(), messages.end());
      }
    }
    return all;
  }
  // Decodes the recorded broadcasts anew, so clearing frames also restarts this count.
  int32_t Count_Broadcasts(const uint8_t type) const {
    int32_t count = 0;
    for (const Sent_Message &message : Broadcasts()) {
      count += message.type == type ? 1 : 0;
    }
    return count;
  }

  std::vector<Sent_Frame> frames;
};

// The members are built in the order they are declared, so ticks, world and host exist before the
// server and are destroyed after it. The constructor body then runs with the server already made,
// and gives it the host and the clock its manual ticks.
class Server_Test : public ::testing::Test {
 protected:
  Server_Test() {
    Time_Manager &clock = Time_Manager::Server_Clock();
    clock.Reset();
    clock.Set_Tick_Source(ticks);
    server.Set_Host(&host);
  }
  // This body runs before ticks is destroyed, so the shared clock is not left with a tick source
  // that has gone.
  ~Server_Test() override { Time_Manager::Server_Clock().Set_Tick_Source(Tick_Source::System()); }

  // One application frame of the server: its update, then its flush.
  void Frame(const uint32_t realMilliseconds) {
    // Time moves first so that the update sees the new time.
    ticks.Advance(realMilliseconds);
    server.Update();
    server.Flush();
  }

  // A client frame of test messages, as the Client of this process hands it.
  void Receive(const int32_t playerId, const std::vector<std::pair<int32_t, int32_t>> &targetsAndValues) {
    CGamePacketBuffer frame(256);
    for (const auto &[target, value] : targetsAndValues) {
      Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
      Write_Test_Message(packet, value);
      frame.Add(target, packet);
    }
    const uint8_t *messages = frame.Finish_For_Local();
    server.Receive_From_Client(playerId,
                               Received_Frame(messages, frame.Byte_Length(), frame.Message_Count(), frame.Time_Stamp()));
  }

  // Sends a message of a single type byte to target 0, the server's own handler, as player 0. The
  // tests using it add no player, so these requests work without a player object.
  void Receive_Code(const uint8_t code) {
    CGamePacketBuffer frame(64);
    Network_Packet packet(8);
    packet.Write_Bytes(&code, 1);
    frame.Add(0, packet);
    const uint8_t *messages = frame.Finish_For_Local();
    server.Receive_From_Client(0, Received_Frame(messages, frame.Byte_Length(), frame.Message_Count(), 0));
  }

  Manual_Tick_Source ticks;
  Recording_Server_World world;
  Recording_Host host;
  Server server{world};
};

// The world's log already holds one entry once the fixture is built, which is why later tests
// clear it before comparing whole logs.
TEST_F(Server_Test, ConstructionResetsComputerPlayersAndPublishesTheServer) {
  EXPECT_EQ(Server::Instance(), &server);
  EXPECT_EQ(world.log, std::vector<std::string>{"reset computer players"});
}

TEST_F(Server_Test, AtMostOneTickPerUpdateAndLateTicksAreNotCaughtUp) {
  server.Set_Running(true);
  Frame(0);  // the first step counts 50 ms: past the first due time, 0
  EXPECT_EQ(server.Update_Id(), 1);
  // The next due time is counted from the time the tick ran: 50 + 200 = 250.
  EXPECT_EQ(server.Next_Tick_Milliseconds(), 250u);
  // 50 + 190 = 240, still short of 250, so this frame runs no tick.
  Frame(190);  // 0.24 s
  EXPECT_EQ(server.Update_Id(), 1);
  Frame(20);  // 0.26 s
  EXPECT_EQ(server.Update_Id(), 2);
  EXPECT_EQ(server.Last_Tick_Milliseconds(), 260u);

  Time_Manager::Server_Clock().Set_Multiplier(2.5f);
  // 200 ms of real time at 2.5 times speed is 500 ms of game time, taking the clock from 260 to
  // 760. The tick was due at 460, and a second would have fitted by 660, yet one runs and the next
  // is due at 760 + 200 = 960.
  Frame(200);  // 0.5 s of game time at once, more than two ticks' worth
  EXPECT_EQ(server.Update_Id(), 3);
  EXPECT_EQ(server.Next_Tick_Milliseconds(), 960u);
  EXPECT_EQ(world.Count("level tick"), 3);

  // One message 24 per tick, carrying the tick's time, in a frame stamped then.
  const std::vector<Sent_Message> sent = host.Broadcasts();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_FLOAT_EQ(static_cast<float>(sent[2].values[0]), 0.76f);
  EXPECT_EQ(host.frames.back().Stamp(), 760u);
  // Path requests run on every update with the fixed budget.
  EXPECT_EQ(world.budgets, std::vector<int32_t>(4, Server::PATH_BUDGET));
  // Path requests were made four times for three ticks, since the frame at 0.24 s asked as well.
  EXPECT_EQ(server.Path_Result(), 77);
}

TEST_F(Server_Test, ATickRunsOnlyOnceTheClockIsPastItsDueTime) {
  server.Set_Running(true);
  Frame(0);  // a tick at 0.05 s; the next is due at 0.25 s
  ASSERT_EQ(server.Update_Id(), 1);
  Frame(200);
  // The clock stands at 50 + 200 = 250, exactly the due time. Being level with it is not enough;
  // the comparison is strict.
  ASSERT_EQ(Time_Manager::Server_Clock().Current_Milliseconds(), server.Next_Tick_Milliseconds());
  EXPECT_EQ(server.Update_Id(), 1);
  Frame(Time_Manager::SHORTEST_STEP_MS);  // the least a step of the clock can be
  EXPECT_EQ(server.Update_Id(), 2);
}

// Up to the latest time a save holds, a tick falls due 0.2 s of game time
// after the last, and runs on the first step past that, as at the game's
// start: a float second there would step 0.25 s at a time. The last case's
// ten ticks end just short of the latest time.
TEST_F(Server_Test, TicksKeepTheirRhythmAtAnyTimeASaveCanHold) {
  constexpr uint32_t STEP_MS = 10;
  server.Set_Running(true);
  // These seconds are all exact as floats, so passing them to Set_Time loses nothing before the
  // clock turns them into milliseconds.
  for (const float seconds : {0.0f, 1048575.75f, 1048576.0f, 2097149.75f}) {
    SCOPED_TRACE(seconds);
    Time_Manager &clock = Time_Manager::Server_Clock();
    clock.Set_Time(seconds);
    std::vector<uint32_t> tickTimes;
    // A case may start short of the tick the last case left due.
    for (int32_t frame = 0; tickTimes.size() < 10 && frame < 1000; ++frame) {
      // The frame limit in the loop makes a server that stops ticking fail the size check below
      // instead of hanging the test.
      const int32_t before = server.Update_Id();
      Frame(frame == 0 ? 0 : STEP_MS);
      if (server.Update_Id() != before) {
        EXPECT_EQ(server.Last_Tick_Milliseconds(), clock.Current_Milliseconds());
        tickTimes.push_back(clock.Current_Milliseconds());
      }
    }
    ASSERT_EQ(tickTimes.size(), 10u);
    for (size_t i = 1; i < tickTimes.size(); ++i) {
      // Steps of 10 ms land exactly on the due time 200 ms after a tick, where nothing runs yet;
      // the following step runs it, so ticks are 210 ms apart.
      EXPECT_EQ(tickTimes[i] - tickTimes[i - 1], Server::TICK_MS + STEP_MS) << i;
    }
  }
}

// The game's clock stops at the latest time a save holds: one step short
// of it the game runs on; the step onto it pauses the game for every
// player, in a frame stamped with that time, and no resume request runs
// the clock past it.
TEST_F(Server_Test, TheGameStandsPausedAtTheLatestTimeASaveCanHold) {
  server.Set_Running(true);
  Time_Manager &clock = Time_Manager::Server_Clock();
  clock.Set_Time(2097151.5f);
  Frame(0);
  // Steps of real time as long as a step counts, up to a millisecond short.
  for (uint32_t gap = Time_Manager::LATEST_MILLISECONDS - 1 - clock.Current_Milliseconds(); gap > 0;) {
    const uint32_t step = std::min(gap, Time_Manager::LONGEST_STEP_MS);
    // A remainder below the shortest step would still be counted as a shortest step and carry the
    // clock past the intended millisecond.
    ASSERT_GE(step, Time_Manager::SHORTEST_STEP_MS);
    Frame(step);
    gap -= step;
  }
  ASSERT_EQ(clock.Current_Milliseconds(), Time_Manager::LATEST_MILLISECONDS - 1);
  EXPECT_FALSE(clock.Is_Paused());
  EXPECT_EQ(host.Count_Broadcasts(MESSAGE_PAUSED), 0);
  // With one millisecond left, a full step would overshoot; the clock is expected to stop on the
  // latest time exactly.
  Frame(Time_Manager::LONGEST_STEP_MS);
  EXPECT_EQ(clock.Current_Milliseconds(), Time_Manager::LATEST_MILLISECONDS);
  EXPECT_TRUE(clock.Is_Paused());
  ASSERT_EQ(host.Count_Broadcasts(MESSAGE_PAUSED), 1);
  EXPECT_EQ(host.frames.back().Stamp(), Time_Manager::LATEST_MILLISECONDS);
  // The request is received, but with the clock at its end it must neither resume the game nor
  // tell the players that it did.
  Receive_Code(MESSAGE_RESUME_REQUEST);
  for (int32_t frame = 0; frame < 5; ++frame) {
    Frame(Time_Manager::LONGEST_STEP_MS);
  }
  EXPECT_EQ(clock.Current_Milliseconds(), Time_Manager::LATEST_MILLISECONDS);
  EXPECT_TRUE(clock.Is_Paused());
  EXPECT_EQ(host.Count_Broadcasts(MESSAGE_RESUMED), 0);
}

// The hook queues work from inside the level tick, and one frame is enough to see it all carried
// out, so the registers and queues run after the tick within the same update.
TEST_F(Server_Test, ATickRunsTheWorldInOrderWithTheRegistersBetween) {
  int32_t deletions = 0;
  // This object stays alive to the end of the test; it is the one whose state updates are queued.
  // The object that gets deleted is later.
  Test_Server_Object doomed(5, &deletions);
  auto *const later = new Test_Server_Object(6, &deletions);
  world.onTick = [&] {
    // Queue 1 is filled first, yet its update is sent last: the sending order follows the queue
    // number, higher first, not the order of queueing.
    server.Queue_State_Update(5, 1, TEST_UPDATE_CODE);
    server.Queue_State_Update(5, 2, TEST_UPDATE_CODE + 1);
    server.Register_Destruction(later);
  };
  server.Set_Running(true);
  world.log.clear();
  Frame(0);
  EXPECT_EQ(world.log, (std::vector<std::string>{"collisions", "idle animations", "level tick", "corpses",
                                                 "path requests"}));
  // The first step counts 50 ms, and the collision check is given that time in seconds.
  EXPECT_EQ(world.collisionTimes, std::vector<float>{0.05f});
  EXPECT_EQ(deletions, 1);
  // Tick, the deletion from the registers, then queue 2 before queue 1.
  const std::vector<Sent_Message> sent = host.Broadcasts();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0].type, MESSAGE_SERVER_TICK);
  EXPECT_EQ(sent[1].type, MESSAGE_OBJECT_DELETED);
  EXPECT_EQ(sent[1].target, 6);
  EXPECT_EQ(sent[2].type, TEST_UPDATE_CODE + 1);
  EXPECT_EQ(sent[3].type, TEST_UPDATE_CODE);
  // A test object answers a state update with its id times 1000 plus the code, so the value proves
  // that object 5 wrote the message.
  EXPECT_EQ(sent[3].values[0], 5 * 1000 + TEST_UPDATE_CODE);
  (void)doomed;
}

TEST_F(Server_Test, OnlyTheServersOwnRequestQueuesTakeOrDrainUpdates) {
  Test_Server_Object object(5);
  // The first and last entries lie just outside the valid indexes 0 to REQUEST_QUEUE_COUNT - 1,
  // the middle two just inside.
  for (const int32_t queue : {-1, 0, Server::REQUEST_QUEUE_COUNT - 1, Server::REQUEST_QUEUE_COUNT}) {
    server.Queue_State_Update(5, queue, TEST_UPDATE_CODE);
  }
  for (const int32_t queue : {-1, Server::REQUEST_QUEUE_COUNT}) {
    server.Drain_Request_Queue(queue);
  }
  // Draining the two bad indexes must not touch a real queue, so nothing has gone out at this
  // point.
  server.Flush();
  EXPECT_EQ(host.Count_Broadcasts(TEST_UPDATE_CODE), 0);
  for (int32_t queue = 0; queue < Server::REQUEST_QUEUE_COUNT; ++queue) {
    server.Drain_Request_Queue(queue);
  }
  server.Flush();
  // Of the four updates queued, the two with valid indexes come out; the other two were dropped
  // when they were queued.
  EXPECT_EQ(host.Count_Broadcasts(TEST_UPDATE_CODE), 2);
}

TEST_F(Server_Test, AStoppedClockRunsOnlyTheRegistersAndQueues) {
  for (const bool paused : {false, true}) {
    Time_Manager &clock = Time_Manager::Server_Clock();
    // The first round leaves the clock locked, so the second needs a fresh one before it can tick
    // and then be paused.
    clock.Reset();
    server.Set_Running(true);
    Frame(0);
    const int32_t ticksBefore = server.Update_Id();
    if (paused) {
      clock.Pause();
    } else {
      clock.Lock();
    }
    int32_t deletions = 0;
    server.Register_Destruction(new Test_Server_Object(9, &deletions));
    Test_Server_Object stays(10);
    server.Queue_State_Update(10, 1, TEST_UPDATE_CODE);
    // Forget what the opening tick did, so that what follows shows the work done under the stopped
    // clock alone.
    world.log.clear();
    host.frames.clear();
    ticks.Advance(1000);
    // Update and Flush are called apart here to show that the update only queues its messages; the
    // host gets no frame until the flush.
    server.Update();
    EXPECT_EQ(server.Update_Id(), ticksBefore) << paused;
    EXPECT_EQ(deletions, 1) << paused;
    EXPECT_TRUE(world.log.empty()) << paused;  // not even path requests
    EXPECT_TRUE(host.frames.empty()) << paused;
    server.Flush();
    const std::vector<Sent_Message> sent = host.Broadcasts();
    ASSERT_EQ(sent.size(), 2u) << paused;
    EXPECT_EQ(sent[0].type, MESSAGE_OBJECT_DELETED);
    EXPECT_EQ(sent[1].type, TEST_UPDATE_CODE);
  }
}

TEST_F(Server_Test, NothingRunsBeforeTheGameRuns) {
  int32_t deletions = 0;
  // Registering is accepted before the game runs, but the object is kept until the first update
  // after Set_Running(true).
  server.Register_Destruction(new Test_Server_Object(9, &deletions));
  world.log.clear();
  Frame(100);
  EXPECT_EQ(server.Update_Id(), 0);
  EXPECT_EQ(deletions, 0);
  EXPECT_TRUE(world.log.empty());
  server.Set_Running(true);
  Frame(100);
  EXPECT_EQ(deletions, 1);
}

TEST_F(Server_Test, FramesGoToAllToEachPlayerAndToTheLocalClient) {
  Recording_Client_World clientWorld;
  // A Client in the same process receives the server's local frames directly, with no host in
  // between.
  Client client(clientWorld);
  Test_Client_Object replica(3);
  Test_Server_Object remotePlayer(20);
  Test_Server_Object localPlayer(21);
  server.Add_Player(&remotePlayer, 7);
  server.Add_Player(&localPlayer, Server::LOCAL_PLAYER_ID);
  Time_Manager::Server_Clock().Set_Time(4.0f);

  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  Write_Test_Message(packet, 1);
  server.Broadcast(3, packet);
  server.Send_To_Player(&remotePlayer, 3, packet);
  // Naming the player by object or by its id 7 reaches the same frame, so the two messages later
  // arrive together.
  server.Send_To_DirectPlay_Player(7, 3, packet);
  server.Send_To_Player(&localPlayer, 3, packet);
  Test_Server_Object stranger(22);
  server.Send_To_Player(&stranger, 3, packet);  // no frame: nothing
  EXPECT_TRUE(server.Has_Player(&remotePlayer));
  EXPECT_FALSE(server.Has_Player(&stranger));
  // A stamped message stamps its frame.
  Network_Packet stamped(Network_Packet::MESSAGE_CAPACITY);
  stamped.Set_Time_Stamp(3900);
  Write_Test_Message(stamped, 2);
  server.Send_To_Player(&localPlayer, 3, stamped);
  server.Flush();

  // One frame to all and one to player 7. The local player's frame bypasses the host.
  ASSERT_EQ(host.frames.size(), 2u);
  EXPECT_EQ(host.frames[0].playerId, -1);
  EXPECT_EQ(host.frames[0].Stamp(), 4000u);
  EXPECT_EQ(host.frames[1].playerId, 7);
  EXPECT_EQ(host.frames[1].Messages().size(), 2u);
  // The local client had the broadcast and its own frame, in that order.
  EXPECT_EQ(replica.received, (std::vector<int32_t>{1, 1, 2}));
  // Three counts the frame to all, the one for player 7 and the one for the local player, although
  // the host saw two.
  EXPECT_EQ(server.Frames_Sent(), 3);

  // Nothing more to send: nothing goes out.
  server.Flush();
  EXPECT_EQ(host.frames.size(), 2u);
}

// Notes the value of each test message as it is queued, with its target.
class Queued_Values : public Local_Message_Listener {
 public:
  void Message_Queued(const int32_t target, const Network_Packet &packet) override {
    // The packet is const and must still be sent, so its bytes are read from a copy.
    Network_Packet copy(Network_Packet::MESSAGE_CAPACITY);
    copy.Stream().Append(packet.Stream());
    uint8_t type = 0;
    copy.Read_Bytes(&type, 1);
    heard.emplace_back(target, copy.Read_Int32());
  }
  std::vector<std::pair<int32_t, int32_t>> heard;
};

// A message is heard if the local client will get it: a broadcast, or one sent to the local player
// by object or by id. Values 2 and 3 go to player 7 and stay unheard.
TEST_F(Server_Test, TheLocalListenerHearsEachMessageForTheLocalClientAsItIsQueued) {
  Test_Server_Object remotePlayer(20);
  Test_Server_Object localPlayer(21);
  server.Add_Player(&remotePlayer, 7);
  server.Add_Player(&localPlayer, Server::LOCAL_PLAYER_ID);
  Queued_Values listener;
  server.Set_Local_Message_Listener(&listener);
  const auto message = [](const int32_t value) {
    auto packet = std::make_unique<Network_Packet>(Network_Packet::MESSAGE_CAPACITY);
    Write_Test_Message(*packet, value);
    return packet;
  };
  server.Broadcast(3, *message(1));
  server.Send_To_Player(&remotePlayer, 4, *message(2));
  server.Send_To_DirectPlay_Player(7, 4, *message(3));
  server.Send_To_Player(&localPlayer, 5, *message(4));
  server.Send_To_DirectPlay_Player(Server::LOCAL_PLAYER_ID, 6, *message(5));
  // What a frame would drop is not heard either.
  auto broken = message(6);
  // 9 does not fit the range 0 to 3, which spoils the whole packet, including the valid test
  // message written before it.
  broken->Write_Ranged(9, 0, 3);
  server.Broadcast(3, *broken);
  // With the listener removed, message 7 is still broadcast but no longer noted.
  server.Set_Local_Message_Listener(nullptr);
  server.Broadcast(3, *message(7));
  EXPECT_EQ(listener.heard, (std::vector<std::pair<int32_t, int32_t>>{{3, 1}, {5, 4}, {6, 5}}));
}

TEST_F(Server_Test, ClientMessagesReachTheirObjectWithTheSendingPlayer) {
  Test_Server_Object target(5);
  Test_Server_Object player(30);
  player.isPlayer = true;
  target.Set_Controller(&player);
  // Being owned by a player object is what entitles that player's client to address the target.
  target.Set_Owner(&player);
  server.Add_Player(&player, 4);
  Receive(4, {{5, 1}, {5, 2}});
  // A client with no player object addresses nothing.
  Receive(9, {{5, 3}});
  EXPECT_EQ(target.received, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(target.senders, (std::vector<Server_Side_Object *>{&player, &player}));
}

TEST_F(Server_Test, AMessageFromAPlayerWhoDoesNotControlItsObjectIsRefusedWithTheRestOfItsFrame) {
  Test_Server_Object owner(30);
  Test_Server_Object stranger(31);
  owner.isPlayer = true;
  stranger.isPlayer = true;
  server.Add_Player(&owner, 4);
  server.Add_Player(&stranger, 6);
  Test_Server_Object target(5);
  target.Set_Controller(&owner);
  target.Set_Owner(&owner);
  Test_Server_Object strangersOwn(7);
  strangersOwn.Set_Controller(&stranger);
  strangersOwn.Set_Owner(&stranger);
  // The refused message's length is never read, so its own second message
  // is lost with it.
  Receive(6, {{5, 1}, {7, 2}});
  EXPECT_TRUE(target.received.empty());
  EXPECT_TRUE(strangersOwn.received.empty());
  // A refusal costs the sender that frame and no more: the next frame from the same player is read
  // as usual.
  Receive(6, {{7, 3}});
  Receive(4, {{5, 4}});
  EXPECT_EQ(strangersOwn.received, std::vector<int32_t>{3});
  EXPECT_EQ(target.received, std::vector<int32_t>{4});
}

TEST_F(Server_Test, AMessageThatCannotBeReadEndsItsFrame) {
  Test_Server_Object player(30);
  player.isPlayer = true;
  server.Add_Player(&player, 0);
  Test_Server_Object target(5);
  target.Set_Controller(&player);
  target.Set_Owner(&player);
  Test_Server_Object hidden(6);
  hidden.Set_Controller(&player);
  hidden.Set_Owner(&player);
  // Ownership would let the player address object 6, so being withheld is the one thing that
  // stands in the way.
  world.hidden.insert(6);
  server.Withhold_If_Hidden(hidden);
  Test_Server_Object *const gone = new Test_Server_Object(8);
  // Id 8 belonged to a real object until now, unlike 99, which no object here has had.
  delete gone;
  struct Case {
    const char *name;
    int32_t firstTarget;
    bool pauseCode;
  };
  // The first message of each frame cannot be read; the second, to a good
  // object, is lost with it since nothing tells where it starts. The first
  // is one its would-be reader would take: a bare pause code, which would
  // pause if handed to the server's own handler, or a test message, which
  // the hidden object (controlled by the sender) would accept.
  const std::vector<Case> cases = {{"unknown id", 99, true}, {"withheld id", 6, false}, {"deleted object", 8, true}};
  for (const Case c : cases) {
    target.received.clear();
    CGamePacketBuffer frame(64);
    Network_Packet first(8);
    const uint8_t code = MESSAGE_PAUSE_REQUEST;
    if (c.pauseCode) {
      first.Write_Bytes(&code, 1);
    } else {
      Write_Test_Message(first, 1);
    }
    frame.Add(c.firstTarget, first);
    Network_Packet good(Network_Packet::MESSAGE_CAPACITY);
    Write_Test_Message(good, 2);
    frame.Add(5, good);
    const uint8_t *messages = frame.Finish_For_Local();
    server.Receive_From_Client(0, Received_Frame(messages, frame.Byte_Length(), 2, 0));
    EXPECT_TRUE(target.received.empty()) << c.name;
    EXPECT_TRUE(hidden.received.empty()) << c.name;
    // A paused clock here would mean the pause code, addressed to another object, had reached the
    // server's handler.
    EXPECT_FALSE(Time_Manager::Server_Clock().Is_Paused()) << c.name;
    // A readable frame after each bad one shows that nothing of the failure carries over.
    Receive(0, {{5, 3}});
    EXPECT_EQ(target.received, std::vector<int32_t>{3}) << c.name;
  }
  // A type the server does not know ends the frame likewise.
  target.received.clear();
  CGamePacketBuffer frame(64);
  Network_Packet unknown(8);
  // Target 0 is valid here, so it is the type byte that ends the frame and keeps the good message
  // behind it from arriving.
  const uint8_t type = 250;
  unknown.Write_Bytes(&type, 1);
  frame.Add(0, unknown);
  Network_Packet good(Network_Packet::MESSAGE_CAPACITY);
  Write_Test_Message(good, 4);
  frame.Add(5, good);
  const uint8_t *messages = frame.Finish_For_Local();
  server.Receive_From_Client(0, Received_Frame(messages, frame.Byte_Length(), 2, 0));
  EXPECT_TRUE(target.received.empty());
}

TEST_F(Server_Test, MalformedFramesAreDroppedAndTheServerRunsOn) {
  Test_Server_Object player(30);
  player.isPlayer = true;
  server.Add_Player(&player, 0);
  Test_Server_Object target(5);
  target.Set_Controller(&player);
  target.Set_Owner(&player);
  server.Set_Running(true);
  for (const Malformed_Frame &bad : Malformed_Frames(5)) {
    target.received.clear();
    const Received_Frame frame = Received_Frame::From_Wire(bad.bytes.data(), static_cast<uint32_t>(bad.bytes.size()));
    server.Receive_From_Client(0, frame);
    // Messages that come before the damage may still be delivered, so each case names the values
    // expected to get through.
    EXPECT_EQ(target.received, bad.deliverable) << bad.name;
  }
  // A percentage of exactly 100 is the top of its range, not past it.
  for (const std::vector<uint8_t> &good : {Two_Message_Wire_Frame(5), Percent_Wire_Frame(5, 100)}) {
    target.received.clear();
    server.Receive_From_Client(0, Received_Frame::From_Wire(good.data(), static_cast<uint32_t>(good.size())));
    EXPECT_EQ(target.received, (std::vector<int32_t>{11, 22}));
  }
  // After all the bad frames the server still ticks normally.
  Frame(0);
  EXPECT_EQ(server.Update_Id(), 1);
}

TEST_F(Server_Test, DestructionHappensOnceAndTellsTheClientsUnlessWithheld) {
  int32_t deletions = 0;
  auto *const shown = new Test_Server_Object(5, &deletions);
  auto *const hidden = new Test_Server_Object(6, &deletions);
  world.hidden.insert(6);
  server.Withhold_If_Hidden(*hidden);
  server.Register_Destruction(shown);
  // Registering the same object twice must not delete it twice: two objects, two deletions in
  // total.
  server.Register_Destruction(shown);
  server.Register_Destruction(hidden);
  server.Process_Destructions(true);
  EXPECT_EQ(deletions, 2);
  EXPECT_EQ(server.Find_Object(5), nullptr);
  // The withheld mark goes with the object, so the id is not left marked once the object is gone.
  EXPECT_FALSE(server.Is_Withheld(6));
  server.Flush();
  const std::vector<Sent_Message> sent = host.Broadcasts();
  ASSERT_EQ(sent.size(), 1u);
  // The clients were not told of object 6, so they get no word of its deletion either.
  EXPECT_EQ(sent[0].type, MESSAGE_OBJECT_DELETED);
  EXPECT_EQ(sent[0].target, 5);
}

TEST_F(Server_Test, TheDestroyedObjectHearsOnDestructionAndLeavesItsController) {
  Test_Server_Object controller(4);
  auto *const member = new Test_Server_Object(5);
  std::vector<int32_t> events;
  member->Set_Controller(&controller);
  // The events go to a vector outside the object, which can still be read after the object is
  // deleted.
  member->eventsOut = &events;
  server.Register_Destruction(member);
  server.Process_Destructions(false);
  EXPECT_EQ(events, std::vector<int32_t>{Server::EVENT_ON_DESTRUCTION});
  // The pointer is compared by value alone; the member it named no longer exists.
  EXPECT_EQ(controller.releasedMembers, std::vector<Server_Side_Object *>{member});
  EXPECT_EQ(server.Find_Object(5), nullptr);
}

TEST_F(Server_Test, TransfersAskTheHolderAndTellItsReplica) {
  Test_Server_Object object(5);
  Test_Server_Object accepting(6);
  Test_Server_Object refusing(7);
  refusing.adopts = false;
  Test_Server_Object current(8);
  object.Set_Controller(&current);
  server.Register_Transfer(&object, &accepting);
  server.Register_Transfer(&object, &refusing);
  // A transfer to the holder the object already has is settled without asking that holder.
  server.Register_Transfer(&object, &current);
  std::vector<Server_Side_Object *> toAccepting;
  // Collecting lists the matching transfers but leaves them pending, as the next check shows.
  server.Collect_Transfers_To(&accepting, toAccepting);
  EXPECT_EQ(toAccepting, std::vector<Server_Side_Object *>{&object});
  EXPECT_TRUE(server.Has_Pending_Transfer(&object));
  server.Process_Transfers(true);
  EXPECT_FALSE(server.Has_Pending_Transfer(&object));
  EXPECT_EQ(accepting.adoptionsAsked.size(), 1u);
  EXPECT_EQ(refusing.adoptionsAsked.size(), 1u);
  EXPECT_TRUE(current.adoptionsAsked.empty());  // already its controller
  server.Flush();
  const std::vector<Sent_Message> sent = host.Broadcasts();
  // Both holders were asked, but only the one that accepted causes a message: it goes to holder 6
  // and carries the object's id, 5.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, MESSAGE_NEW_HOLDER);
  EXPECT_EQ(sent[0].target, 6);
  EXPECT_EQ(sent[0].values[0], 5);
  // The registers hold on to the objects they name; a count left above zero would mean a transfer
  // was finished without letting go.
  for (const Test_Server_Object *party : {&object, &accepting, &refusing, &current}) {
    EXPECT_EQ(party->Registration_Count(), 0);
  }
}

TEST_F(Server_Test, DeletingAnObjectCancelsTheTransfersThatNameIt) {
  Test_Server_Object keeper(4);
  auto *const doomedObject = new Test_Server_Object(5);
  auto *const doomedHolder = new Test_Server_Object(6);
  Test_Server_Object other(7);
  // The two transfers cover both ways of being named: once the object to be moved is deleted, once
  // the holder that would receive it.
  server.Register_Transfer(doomedObject, &keeper);
  server.Register_Transfer(&other, doomedHolder);
  server.Register_Destruction(doomedObject);
  server.Register_Destruction(doomedHolder);
  server.Process_Destructions(true);
  EXPECT_FALSE(server.Has_Pending_Transfer(&other));
  EXPECT_TRUE(keeper.adoptionsAsked.empty());
  // The surviving party of each cancelled transfer must be released too, not just the deleted one.
  EXPECT_EQ(keeper.Registration_Count(), 0);
  EXPECT_EQ(other.Registration_Count(), 0);
}

TEST_F(Server_Test, ObjectsDeletedElsewhereLeaveTheRegistersCleanly) {
  // The count is shared by the process and may not start at zero, so it is compared with its value
  // before the test.
  const int32_t refusedBefore = Safe_Reference_Target::Refused_Release_Count();
  Test_Server_Object holder(4);
  auto *const object = new Test_Server_Object(5);
  server.Register_Destruction(object);
  server.Register_Transfer(object, &holder);
  server.Register_Transfer(&holder, object);
  // Deleted directly rather than through the server, the object must take itself off the
  // destruction register and out of both transfers.
  delete object;
  EXPECT_EQ(Safe_Reference_Target::Refused_Release_Count(), refusedBefore);
  EXPECT_FALSE(server.Has_Pending_Transfer(&holder));
  EXPECT_EQ(holder.Registration_Count(), 0);
  // Had the register kept its entry, this would reach a deleted object; instead there is nothing
  // to do and no message to send.
  server.Process_Destructions(true);
  server.Flush();
  EXPECT_TRUE(host.frames.empty());
}

TEST_F(Server_Test, AnnouncingSendsTheCreationUnlessWithheldOrUncontrolled) {
  Time_Manager::Server_Clock().Set_Time(2.0f);
  Test_Server_Object controller(4);
  Test_Server_Object uncontrolled(5);
  Test_Server_Object controlled(7);
  controlled.Set_Controller(&controller);
  Test_Server_Object missile(8);
  missile.Set_Controller(&controller);
  world.hidden.insert(8);
  // Three outcomes are tested: without a controller nothing is sent, with one the creation and its
  // orders go out, and a hidden object is marked as withheld.
  server.Announce_Object(uncontrolled);
  server.Announce_Object(controlled);
  server.Announce_Object(missile);
  EXPECT_EQ(uncontrolled.ordersSent, 0);
  EXPECT_EQ(controlled.ordersSent, 1);
  EXPECT_EQ(missile.ordersSent, 0);
  EXPECT_TRUE(server.Is_Withheld(8));
  // Neither a state update nor a broadcast gets out for a withheld id, so the clients hear nothing
  // of an object they were not told about.
  server.Send_Object_State(8, TEST_UPDATE_CODE);
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  Write_Test_Message(packet, 1);
  server.Broadcast(8, packet);
  server.Flush();
  const std::vector<Sent_Message> sent = host.Broadcasts();
  ASSERT_EQ(sent.size(), 1u);
  // The creation goes to target 0 because the clients have no object 7 yet to address; the id
  // travels in the body.
  EXPECT_EQ(sent[0].target, 0);
  EXPECT_EQ(sent[0].type, MESSAGE_OBJECT_CREATED);
  EXPECT_EQ(sent[0].values, (std::vector<double>{7, 7, 4, 0x5A5A}));
  EXPECT_EQ(host.frames[0].Stamp(), 2000u);
}

TEST_F(Server_Test, SpeedRequestsStepThroughTheThreeSpeeds) {
  struct Case {
    float from;
    uint8_t request;
    float to;  // 0: no change and no message
  };
  // The steps run 0.5, 1, 2. Requests beyond either end change nothing, and neither do those made
  // at 1.5, which is not one of the three speeds.
  const std::vector<Case> cases = {
      {0.5f, MESSAGE_FASTER, 1.0f}, {1.0f, MESSAGE_FASTER, 2.0f}, {2.0f, MESSAGE_FASTER, 0.0f},
      {2.0f, MESSAGE_SLOWER, 1.0f}, {1.0f, MESSAGE_SLOWER, 0.5f}, {0.5f, MESSAGE_SLOWER, 0.0f},
      {1.5f, MESSAGE_FASTER, 0.0f}, {1.5f, MESSAGE_SLOWER, 0.0f},
  };
  for (const Case c : cases) {
    Time_Manager::Server_Clock().Set_Multiplier(c.from);
    host.frames.clear();
    Receive_Code(c.request);
    server.Flush();
    const std::vector<Sent_Message> sent = host.Broadcasts();
    // A refused request must leave the speed exactly as it was, so from is expected when to is 0.
    EXPECT_EQ(Time_Manager::Server_Clock().Multiplier(), c.to != 0.0f ? c.to : c.from) << c.from;
    ASSERT_EQ(sent.size(), c.to != 0.0f ? 1u : 0u) << c.from;
    if (c.to != 0.0f) {
      EXPECT_EQ(sent[0].type, MESSAGE_SPEED);
      EXPECT_EQ(static_cast<float>(sent[0].values[0]), c.to);
    }
  }
}

TEST_F(Server_Test, PauseAndLockRequestsAnswerOnlyWhenTheyChangeSomething) {
  struct Step {
    uint8_t request;
    int32_t answers;  // messages sent back
    bool paused;
    int32_t locks;
  };
  // Pausing is a switch, so repeating a request gets no answer. Locking is a count: two locks give
  // 1 and then 2, one unlock brings it back to 1, and an unlock at 0 is ignored.
  const std::vector<Step> steps = {
      {MESSAGE_PAUSE_REQUEST, 1, true, 0},  {MESSAGE_PAUSE_REQUEST, 0, true, 0},
      {MESSAGE_RESUME_REQUEST, 1, false, 0}, {MESSAGE_RESUME_REQUEST, 0, false, 0},
      {MESSAGE_UNLOCK_CLOCK, 0, false, 0},   {MESSAGE_LOCK_CLOCK, 1, false, 1},
      {MESSAGE_LOCK_CLOCK, 1, false, 2},     {MESSAGE_UNLOCK_CLOCK, 1, false, 1},
  };
  const Time_Manager &clock = Time_Manager::Server_Clock();
  for (const Step &step : steps) {
    host.frames.clear();
    Receive_Code(step.request);
    server.Flush();
    const std::vector<Sent_Message> sent = host.Broadcasts();
    EXPECT_EQ(static_cast<int32_t>(sent.size()), step.answers) << int(step.request);
    EXPECT_EQ(clock.Is_Paused(), step.paused) << int(step.request);
    EXPECT_EQ(clock.Lock_Count(), step.locks) << int(step.request);
  }
  // The frames are cleared before each step, so this counts the last step alone.
  EXPECT_EQ(host.Count_Broadcasts(MESSAGE_UNLOCK_CLOCK), 1);
}

TEST_F(Server_Test, APlayerObjectThatIsDeletedLosesItsFrame) {
  Test_Server_Object target(5);
  auto *const player = new Test_Server_Object(30);
  target.Set_Controller(player);
  target.Set_Owner(player);
  server.Add_Player(player, 4);
  // Deleting the player must also remove its entry under id 4, so that neither receiving nor
  // sending finds the old pointer.
  delete player;
  // Named as the sender, the deleted player would still pass as controller.
  Receive(4, {{5, 1}});
  EXPECT_TRUE(target.received.empty());
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  Write_Test_Message(packet, 1);
  // With the player's frame gone, a message to id 4 has nowhere to be queued and the flush sends
  // nothing.
  server.Send_To_DirectPlay_Player(4, 5, packet);
  server.Flush();
  EXPECT_TRUE(host.frames.empty());
}

}  // namespace

}  // namespace server_test
