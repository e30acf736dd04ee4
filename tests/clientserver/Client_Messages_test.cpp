/*
 * Feeds a Client frames of typed messages and checks what it then asks of its world, which objects
 * it can find and what it sends back to its host. Deliver packs payload functions into one frame
 * and passes it through its wire form to the client. Target 0 carries messages for the client
 * itself, while target 5 reaches a replica that records the values it gets. A value placed last in
 * a frame thus works as a probe: it arrives only if the messages before it were read to their
 * exact end and none of them stopped the frame.
 */
#include "clientserver/CGamePacketBuffer.h"
#include "clientserver/Client.h"
#include "clientserver/Client_Host_Link.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"
#include "clientserver/Time_Manager.h"
#include "tests/clientserver/Manual_Tick_Source.h"
#include "tests/clientserver/Test_Worlds.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace client_messages_test {

namespace {

// Given both as the world's answer and as the upper bound in Created, so that the ranged index is
// written against the same count the client can ask for.
constexpr int32_t BLUEPRINT_COUNT = 12;

// A world with a level part: what the Client asks of it is recorded, and the
// objects it makes are test replicas.
class Level_Client_World : public Recording_Client_World {
 public:
  int32_t Blueprint_Count() override { return BLUEPRINT_COUNT; }
  // The world keeps ownership and hands out a bare pointer. The recorded pair is blueprint index
  // first, then network id, so object 300 of blueprint 7 is logged as {7, 300}.
  Client_Side_Object *Create_Object(const int32_t blueprintIndex, const int32_t networkId) override {
    created.push_back({blueprintIndex, networkId});
    objects.push_back(std::make_unique<Client_Side_Object>(networkId));
    return objects.back().get();
  }
  bool Load_Game_Set(const std::string &path) override {
    gameSets.push_back(path);
    // The path is logged before the answer is given, so a set that fails to load still shows up in
    // gameSets.
    return gameSetLoads;
  }
  Client_Side_Object *Choose_Local_Player(const int32_t networkPlayerId) override {
    choices.push_back(networkPlayerId);
    return localPlayer;
  }
  void Send_User_State(Client_Side_Object &player) override { userStates.push_back(player.Network_Id()); }
  void Leave_Game(const std::string &reason) override { leaveReasons.push_back(reason); }

  std::vector<std::pair<int32_t, int32_t>> created;
  std::vector<std::unique_ptr<Client_Side_Object>> objects;
  std::vector<std::string> gameSets;
  bool gameSetLoads = true;
  std::vector<int32_t> choices;
  Client_Side_Object *localPlayer = nullptr;
  std::vector<int32_t> userStates;
  std::vector<std::string> leaveReasons;
};

class Recording_Client_Host : public Client_Host_Link {
 public:
  // Copies the bytes, so that a test can decode the frame after the sender's call has returned.
  void Send_To_Host(const uint8_t *frame, const uint32_t size) override { frames.emplace_back(frame, frame + size); }
  std::vector<std::vector<uint8_t>> frames;
};

// A controller that keeps its members, as a player does.
class Holding_Object : public Test_Client_Object {
 public:
  using Test_Client_Object::Test_Client_Object;
  // Sets both sides of the link: the list here and the controller in the object. Release_Member
  // undoes the list side only, and does nothing for an object that is not in it.
  bool Add_Member(Client_Side_Object *object) override {
    members.push_back(object);
    object->Set_Controller(this);
    return true;
  }
  void Release_Member(Client_Side_Object *object) override { std::erase(members, object); }
  std::vector<Client_Side_Object *> members;
};

using Payload = std::function<void(Network_Packet &)>;

class Client_Messages_Test : public ::testing::Test {
 protected:
  Client_Messages_Test() {
    // This clock is reached through a static accessor and outlives the fixture, so each test puts
    // it back to a known state before using it.
    Time_Manager &clock = Time_Manager::Client_Clock();
    clock.Reset();
    clock.Set_Chase_Target(0);
    clock.Set_Tick_Source(ticks);
  }
  // Runs before the members are destroyed, so the clock has let go of ticks by the time that
  // member dies.
  ~Client_Messages_Test() override { Time_Manager::Client_Clock().Set_Tick_Source(Tick_Source::System()); }

  // One frame of messages, each a target and what follows it, played by
  // the standing client on arrival.
  void Deliver(const std::vector<std::pair<int32_t, Payload>> &messages) {
    CGamePacketBuffer frame(1024);
    for (const auto &[target, payload] : messages) {
      Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
      payload(packet);
      frame.Add(target, packet);
    }
    // The frame is finished before its length is taken, and it stays in scope until the client has
    // played the bytes.
    const uint8_t *wire = frame.Finish_For_Send();
    client.Receive_Frame(Received_Frame::From_Wire(wire, frame.Byte_Length()));
  }

  // The type is one byte ahead of the payload. Without a second argument rest is an empty
  // function, which must be tested before the call because calling it would throw. Both are
  // captured by copy, as the payload runs after this function has returned.
  static Payload Type(const uint8_t type, const Payload &rest = nullptr) {
    return [type, rest](Network_Packet &packet) {
      packet.Write_Bytes(&type, 1);
      if (rest) {
        rest(packet);
      }
    };
  }

  static Payload Value(const int32_t value) {
    return [value](Network_Packet &packet) { Write_Test_Message(packet, value); };
  }

  // Message 16 as the server announces an object, with the creation state
  // of a plain client object.
  static Payload Created(const int32_t networkId, const int32_t blueprintIndex, const int32_t controllerId) {
    return Type(MESSAGE_OBJECT_CREATED, [=](Network_Packet &packet) {
      packet.Write_Int32(networkId);
      packet.Write_Ranged(blueprintIndex, 0, BLUEPRINT_COUNT);
      packet.Write_Int32(controllerId);
      packet.Write_Bit(true);
      // This value comes back as the object's Disable_Count() of 2 in the controller test.
      packet.Write_Int32(2);
      packet.Write_Int32(0);
    });
  }

  // Message 15 with `count` written and the entries given.
  static Payload Player_Table(const int32_t count, const std::vector<Player_Table_Entry> &entries) {
    return Type(MESSAGE_PLAYER_TABLE, [=](Network_Packet &packet) {
      // Written as given rather than taken from entries.size(), so that a test can announce more
      // entries than it sends.
      packet.Write_Int32(count);
      for (const Player_Table_Entry &entry : entries) {
        packet.Write_Int32(entry.playerId);
        packet.Write_Wide_String(entry.name);
        packet.Write_Int32(entry.colour);
      }
    });
  }

  Manual_Tick_Source ticks;
  Level_Client_World world;
  Client client{world};
  Test_Client_Object replica{5};
};

TEST_F(Client_Messages_Test, AGameSetOutsideTheDataMakesTheClientLeaveTheGame) {
  struct Case {
    std::string path;
    bool accepted;
  };
  // Two dots are refused only as a whole path component, with either slash and also at the end.
  // Inside a longer name, as in a..b or ..c.gsf, they are accepted. Drive letters, leading slashes
  // and control characters such as the tab are refused too.
  const std::vector<Case> cases = {
      {"Quellvane Game Set\\Demo.gsf", true},
      {"Sets\\a..b\\..c.gsf", true},
      {"..\\Demo.gsf", false},
      {"Sets\\..\\..\\Demo.gsf", false},
      {"Sets/../Demo.gsf", false},
      {"Sets\\..", false},
      {"C:\\Demo.gsf", false},
      {"\\Demo.gsf", false},
      {"/etc/Demo.gsf", false},
      {"Sets\\\tDemo.gsf", false},
      {"", false},
  };
  for (const Case &c : cases) {
    // A client that has left plays no further frames, so each case needs its own world and client.
    Level_Client_World caseWorld;
    Client caseClient(caseWorld);
    Test_Client_Object after(5);
    CGamePacketBuffer frame(256);
    Network_Packet path(256);
    const uint8_t type = MESSAGE_GAME_SET;
    path.Write_Bytes(&type, 1);
    path.Write_String(c.path);
    frame.Add(0, path);
    Network_Packet value(16);
    Write_Test_Message(value, 1);
    frame.Add(5, value);
    const uint8_t *bytes = frame.Finish_For_Local();
    caseClient.Receive_Frame(Received_Frame(bytes, frame.Byte_Length(), frame.Message_Count(), 0));
    // An accepted path reaches the world unchanged, and a refused one never gets as far as
    // Load_Game_Set.
    EXPECT_EQ(caseWorld.gameSets, c.accepted ? std::vector<std::string>{c.path} : std::vector<std::string>{})
        << c.path;
    EXPECT_EQ(caseClient.Has_Left_Game(), !c.accepted) << c.path;
    EXPECT_EQ(caseWorld.leaveReasons.size(), c.accepted ? 0u : 1u) << c.path;
    EXPECT_EQ(after.received, c.accepted ? std::vector<int32_t>{1} : std::vector<int32_t>{}) << c.path;
  }
}

TEST_F(Client_Messages_Test, AGameSetThatDoesNotLoadEndsTheGameAndLaterFramesArePlayedNoMore) {
  // The path itself is acceptable here, so it is the failed load alone that ends the game.
  world.gameSetLoads = false;
  Deliver({{0, Type(MESSAGE_GAME_SET, [](Network_Packet &p) { p.Write_String("Quellvane Game Set\\Demo.gsf"); })}});
  ASSERT_TRUE(client.Has_Left_Game());
  Deliver({{5, Value(3)}});
  EXPECT_TRUE(replica.received.empty());
}

TEST_F(Client_Messages_Test, AnAnnouncedObjectJoinsItsControllerAndTheRestOfTheFrameIsRead) {
  Holding_Object player(10);
  Deliver({{0, Created(300, 7, 10)}, {5, Value(1)}});
  EXPECT_EQ(world.created, (std::vector<std::pair<int32_t, int32_t>>{{7, 300}}));
  Client_Side_Object *const object = client.Find_Object(300);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(player.members, std::vector<Client_Side_Object *>{object});
  EXPECT_EQ(object->Disable_Count(), 2);
  EXPECT_EQ(replica.received, std::vector<int32_t>{1});

  // Without its controller the object's state cannot be read past: the
  // frame ends there.
  Deliver({{0, Created(301, 7, 99)}, {5, Value(2)}});
  // Still only the 1 from the first frame: the 2 that followed the unreadable object was dropped.
  EXPECT_EQ(replica.received, std::vector<int32_t>{1});
}

TEST_F(Client_Messages_Test, ADeletedObjectLeavesItsController) {
  Holding_Object player(10);
  Deliver({{0, Created(300, 7, 10)}});
  ASSERT_EQ(player.members.size(), 1u);
  // The client deletes it from now on.
  static_cast<void>(world.objects.back().release());
  Deliver({{300, Type(MESSAGE_OBJECT_DELETED)}});
  // No player table has started this client, so the test sets it running itself before the Update
  // after which the object must be gone.
  client.Set_Running(true);
  client.Update();
  EXPECT_EQ(client.Find_Object(300), nullptr);
  EXPECT_TRUE(player.members.empty());
}

TEST_F(Client_Messages_Test, ThePlayerTableStartsTheGameUnlessItsCountRunsPastTheMessage) {
  const std::vector<Player_Table_Entry> entries = {{0, L"Host", 3}, {7, L"Guest", -1}};
  // Each entry takes at least 10 bytes: a count that the bytes left in the
  // frame cannot hold is refused whole, the message after it with it.
  Deliver({{0, Player_Table(9, {{0, L"", 3}, {7, L"", -1}})}, {5, Value(1)}});
  // Nine entries need at least 90 bytes, while the two sent take 20 and the message behind them
  // adds far too little. The refusal does not end the game: the same client accepts the next
  // table.
  EXPECT_FALSE(client.Is_Running());
  EXPECT_TRUE(replica.received.empty());
  Deliver({{0, Player_Table(2, entries)}, {5, Value(2)}});
  EXPECT_TRUE(client.Is_Running());
  ASSERT_EQ(client.Player_Table().size(), 2u);
  EXPECT_EQ(client.Player_Table()[1].playerId, 7);
  EXPECT_EQ(client.Player_Table()[1].name, L"Guest");
  EXPECT_EQ(client.Player_Table()[1].colour, -1);
  EXPECT_EQ(replica.received, std::vector<int32_t>{2});
}

TEST_F(Client_Messages_Test, APlayerTableCountIsBoundedByTheBytesLeft) {
  // Three empty-named entries are 30 bytes, padded to the frame's end: a
  // count of 3 fits them, 4 does not.
  const std::vector<Player_Table_Entry> three = {{1, L"", 0}, {2, L"", 0}, {3, L"", 0}};
  Deliver({{0, Player_Table(4, three)}});
  // Nothing is set aside for entries the frame cannot hold.
  Deliver({{0, Player_Table(INT32_MAX, three)}});
  // At 10 bytes an entry, INT32_MAX entries come to 21,474,836,470 bytes, which overflows 32 bits.
  // This count therefore also catches a bound worked out by a wrapping multiplication.
  EXPECT_FALSE(client.Is_Running());
  Deliver({{0, Player_Table(3, three)}});
  EXPECT_TRUE(client.Is_Running());
  EXPECT_EQ(client.Player_Table().size(), 3u);
}

TEST_F(Client_Messages_Test, ChoosingThePlayerTellsTheServerAndSendsTheUser) {
  Recording_Client_Host host;
  client.Set_Host(&host);
  // The 4 is what the world is asked to choose for. The object it answers with has network id 11,
  // and that is the id that goes into the user state and the reply, so the two cannot be mixed up
  // unnoticed.
  client.Set_Active_Player(4);
  Holding_Object player(11);
  world.localPlayer = &player;
  Deliver({{0, Type(MESSAGE_CHOOSE_PLAYER)}, {5, Value(1)}});
  EXPECT_EQ(world.choices, std::vector<int32_t>{4});
  EXPECT_EQ(client.Local_Player(), &player);
  EXPECT_EQ(world.userStates, std::vector<int32_t>{11});
  EXPECT_EQ(replica.received, std::vector<int32_t>{1});
  client.Send();
  ASSERT_EQ(host.frames.size(), 1u);
  const Received_Frame sent = Received_Frame::From_Wire(host.frames[0].data(), static_cast<uint32_t>(host.frames[0].size()));
  ASSERT_EQ(sent.Message_Count(), 1);
  // The reply is read in wire order: a 32-bit target, the type byte, then the chosen object's id.
  Network_Packet packet(sent.Messages(), sent.Size());
  EXPECT_EQ(packet.Read_Int32(), 0);
  uint8_t type = 0;
  packet.Read_Bytes(&type, 1);
  EXPECT_EQ(type, MESSAGE_PLAYER_CHOSEN);
  EXPECT_EQ(packet.Read_Int32(), 11);
  // Shows that the reads above stayed within the message, so the values compared were really sent.
  EXPECT_FALSE(packet.Has_Error());
}

TEST_F(Client_Messages_Test, MessagesWhoseReceiversAreNotBuiltAreReadWhole) {
  Deliver({{0, Type(MESSAGE_CHAT,
                    [](Network_Packet &p) {
                      p.Write_Int32(7);
                      p.Write_Wide_String(L"hello");
                    })},
           {0, Type(MESSAGE_CLIP_ENDED)},
           {0, Type(MESSAGE_PING)},
           {0, Type(MESSAGE_GAME_ENTERED)},
           {5, Value(1)}});
  // The chat's number and text have to be consumed although nothing receives them, otherwise the
  // next message would be read from the wrong place and the 1 would not arrive.
  EXPECT_EQ(replica.received, std::vector<int32_t>{1});
}

}  // namespace

}  // namespace client_messages_test
