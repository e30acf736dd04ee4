/*
 * Checks how the server handles messages from its clients: loading, speed, clock locks, chat and
 * pings. A test lists payloads, and Receive writes them into one frame, hands it to the server as
 * coming from a connection and flushes. What the server sends in return reaches Table_Host, which
 * decodes each frame into a list that the test compares. The server clock is shared by the whole
 * process, so the fixture resets it first and restores its tick source at the end.
 */
#include "clientserver/CGamePacketBuffer.h"
#include "clientserver/Client.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Host_Link.h"
#include "clientserver/Time_Manager.h"
#include "tests/clientserver/Manual_Tick_Source.h"
#include "tests/clientserver/Test_Worlds.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace server_messages_test {

namespace {

// One message the server sent, read back with the layouts it writes.
struct Sent {
  int32_t playerId;  // -1: to all
  uint8_t type;
  std::vector<int32_t> values;
  std::wstring text;
};

// Reads one message per call and appends it to the list given, which must outlive the decoder.
// Chat and player table messages are read in full; other types leave just their type byte, with no
// values and no text.
class Sent_Decoder : public Frame_Message_Handler {
 public:
  Sent_Decoder(const int32_t playerId, std::vector<Sent> &out) : playerId(playerId), out(out) {}

  void Read_Message(int32_t, Network_Packet &packet) override {
    Sent sent{playerId, 0, {}, {}};
    packet.Read_Bytes(&sent.type, 1);
    if (sent.type == MESSAGE_CHAT) {
      sent.values.push_back(packet.Read_Int32());
      packet.Read_Wide_String(sent.text);
    } else if (sent.type == MESSAGE_PLAYER_TABLE) {
      // The table is a count, then an id, a name and a number for each player. Two players give
      // the values {2, 4, 2, 5, -1} and the text Ann;Bo; since the names are joined. A read error
      // ends the loop, so a bad count cannot run on.
      const int32_t count = packet.Read_Int32();
      sent.values.push_back(count);
      for (int32_t i = 0; i < count && !packet.Has_Error(); ++i) {
        sent.values.push_back(packet.Read_Int32());
        std::wstring name;
        packet.Read_Wide_String(name);
        sent.text += name + L";";
        sent.values.push_back(packet.Read_Int32());
      }
    }
    out.push_back(sent);
  }

 private:
  int32_t playerId;
  std::vector<Sent> &out;
};

// Takes the place of the network: each frame is decoded as soon as it is sent, and its messages
// are kept in `sent` in that order, with -1 as the player for those to all. The tests edit
// `players` directly to let someone join or leave.
class Table_Host : public Server_Host_Link {
 public:
  void Send_To_All(const uint8_t *frame, const uint32_t size) override { Record(-1, frame, size); }
  void Send_To_Player(const int32_t playerId, const uint8_t *frame, const uint32_t size) override {
    Record(playerId, frame, size);
  }
  bool Is_Congested() override { return false; }
  std::vector<Player_Table_Entry> Players() override { return players; }

  std::vector<uint8_t> Types(const int32_t playerId) const {
    std::vector<uint8_t> types;
    for (const Sent &message : sent) {
      if (message.playerId == playerId) {
        types.push_back(message.type);
      }
    }
    return types;
  }

  std::vector<Player_Table_Entry> players;
  std::vector<Sent> sent;

 private:
  void Record(const int32_t playerId, const uint8_t *frame, const uint32_t size) {
    Sent_Decoder decoder(playerId, sent);
    Received_Frame::From_Wire(frame, size).Deliver(decoder);
  }
};

class Level_Server_World : public Recording_Server_World {
 public:
  std::wstring Level_File_Name() override { return levelFileName; }
  std::wstring levelFileName = L"Save_Games\\Basic Economy.lvl";
};

using Payload = std::function<void(Network_Packet &)>;

// Type and rest are captured by copy, as the payload runs after this call has returned. An empty
// `rest` writes the type byte alone.
Payload Code(const uint8_t type, const Payload &rest = nullptr) {
  return [type, rest](Network_Packet &packet) {
    packet.Write_Bytes(&type, 1);
    if (rest) {
      rest(packet);
    }
  };
}

Payload Loaded(const int32_t playerId) {
  return Code(MESSAGE_CLIENT_LOADED, [playerId](Network_Packet &packet) { packet.Write_Int32(playerId); });
}

// Two remote players on a host: 30 plays on connection 4, 31 on 5.
class Server_Messages_Test : public ::testing::Test {
 protected:
  // The connection numbers 4 and 5 tie the host's table to the server's players. The object ids 30
  // and 31 are a separate numbering, and a client names its player by these when it reports having
  // loaded.
  Server_Messages_Test() {
    Time_Manager &clock = Time_Manager::Server_Clock();
    clock.Reset();
    clock.Set_Tick_Source(ticks);
    host.players = {{4, L"Ann", 2}, {5, L"Bo", -1}};
    server.Set_Host(&host);
    server.Add_Player(&west, 4);
    server.Add_Player(&east, 5);
  }
  ~Server_Messages_Test() override { Time_Manager::Server_Clock().Set_Tick_Source(Tick_Source::System()); }

  // Puts the messages into one frame, so that a message which upsets the reading shows in those
  // after it. The flush sends the answers at once, ready for the test to check on return.
  void Receive(const int32_t connection, const std::vector<Payload> &messages) {
    CGamePacketBuffer frame(1024);
    for (const Payload &payload : messages) {
      Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
      payload(packet);
      frame.Add(0, packet);
    }
    const uint8_t *wire = frame.Finish_For_Send();
    server.Receive_From_Client(connection, Received_Frame::From_Wire(wire, frame.Byte_Length()));
    server.Flush();
  }

  Manual_Tick_Source ticks;
  Level_Server_World world;
  Table_Host host;
  Server server{world};
  Test_Server_Object west{30};
  Test_Server_Object east{31};
};

TEST_F(Server_Messages_Test, EachPlayerCountsOnceForItselfAndTheLastStartsTheGame) {
  Time_Manager::Server_Clock().Lock();
  // Another player's id, and the same player twice, count nothing more.
  Receive(4, {Loaded(31), Loaded(30), Loaded(30)});
  EXPECT_EQ(server.Loaded_Client_Count(), 1u);
  EXPECT_FALSE(server.Is_Running());
  EXPECT_TRUE(host.sent.empty());
  Receive(5, {Loaded(31)});
  EXPECT_TRUE(server.Is_Running());
  EXPECT_EQ(Time_Manager::Server_Clock().Lock_Count(), 0);
  EXPECT_EQ(host.Types(-1), (std::vector<uint8_t>{MESSAGE_UNLOCK_CLOCK, MESSAGE_PLAYER_TABLE, MESSAGE_GAME_ENTERED}));
  EXPECT_EQ(host.sent[1].values, (std::vector<int32_t>{2, 4, 2, 5, -1}));
  EXPECT_EQ(host.sent[1].text, L"Ann;Bo;");
  // The default level name ends in .lvl, which is why the start event is raised here.
  EXPECT_EQ(west.events, std::vector<int32_t>{Server::EVENT_ON_LEVEL_START});
  // The game starts once.
  host.sent.clear();
  Receive(5, {Loaded(31)});
  EXPECT_TRUE(host.sent.empty());
  EXPECT_EQ(west.events.size(), 1u);
}

// The host tells of a leaving player while it still lists the player, and
// lets it go after.
void Leave(Server &server, Table_Host &host, const int32_t connection) {
  server.Player_Left(connection);
  std::erase_if(host.players, [connection](const Player_Table_Entry &entry) { return entry.playerId == connection; });
  // The game may begin in this update, after the host has dropped the player, so the table sent
  // then no longer lists the one who left.
  server.Update();
  server.Flush();
}

// The last client the game waited for goes with its player: the game begins.
TEST_F(Server_Messages_Test, APlayerWhoLeavesBeforeItsClientLoadedIsNoLongerWaitedFor) {
  Receive(4, {Loaded(30)});
  EXPECT_FALSE(server.Is_Running());
  Leave(server, host, 5);
  EXPECT_TRUE(server.Is_Running());
  EXPECT_EQ(host.Types(-1), (std::vector<uint8_t>{MESSAGE_UNLOCK_CLOCK, MESSAGE_PLAYER_TABLE, MESSAGE_GAME_ENTERED}));
}

// One whose client loaded and who left counts no more: the game does not
// begin before the client of a third player has loaded, or it has left too.
TEST_F(Server_Messages_Test, APlayerWhoLoadedAndLeftBeforeTheGameRanCountsNoMore) {
  Test_Server_Object north(32);
  server.Add_Player(&north, 6);
  host.players.push_back({6, L"Cy", 3});
  const auto leave = [this](const int32_t connection) { Leave(server, host, connection); };
  Receive(5, {Loaded(31)});
  leave(5);
  EXPECT_EQ(server.Loaded_Client_Count(), 0u);
  // Ann and Cy remain. Had Bo's load still counted, Ann's would make two for two players and start
  // the game without Cy.
  Receive(4, {Loaded(30)});
  EXPECT_FALSE(server.Is_Running()) << "Cy's client has not loaded";
  leave(6);
  EXPECT_TRUE(server.Is_Running());
  ASSERT_EQ(host.Types(-1), (std::vector<uint8_t>{MESSAGE_UNLOCK_CLOCK, MESSAGE_PLAYER_TABLE, MESSAGE_GAME_ENTERED}));
  EXPECT_EQ(host.sent[1].values, (std::vector<int32_t>{1, 4, 2}));
  EXPECT_EQ(host.sent[1].text, L"Ann;");
}

TEST_F(Server_Messages_Test, OnlyALevelFileStartsItsObjectsAfresh) {
  // The ending .lvl decides, in either case of letters; lvl alone lacks the dot and does not
  // count.
  const std::vector<std::pair<std::wstring, bool>> cases = {
      {L"Save_Games\\x.lvl", true}, {L"Save_Games\\X.LVL", true}, {L"Save_Games\\x.sav", false}, {L"lvl", false}};
  for (const auto &[name, raised] : cases) {
    Level_Server_World caseWorld;
    caseWorld.levelFileName = name;
    Server caseServer(caseWorld);
    Recording_Client_World clientWorld;
    Client client(clientWorld);
    Test_Server_Object player(30);
    caseServer.Add_Player(&player, Server::LOCAL_PLAYER_ID);
    CGamePacketBuffer frame(64);
    Network_Packet packet(16);
    Loaded(30)(packet);
    frame.Add(0, packet);
    // A frame within the process is finished for local use and wrapped directly, without the
    // From_Wire step that Receive takes.
    const uint8_t *bytes = frame.Finish_For_Local();
    caseServer.Receive_From_Client(0, Received_Frame(bytes, frame.Byte_Length(), 1, 0));
    caseServer.Flush();
    // Without a host the first client is the last: its table is a lone 0.
    EXPECT_TRUE(caseServer.Is_Running());
    EXPECT_TRUE(client.Is_Running());
    EXPECT_TRUE(client.Player_Table().empty());
    EXPECT_EQ(player.events, raised ? std::vector<int32_t>{Server::EVENT_ON_LEVEL_START} : std::vector<int32_t>{})
        << std::string(name.begin(), name.end());
  }
}

TEST_F(Server_Messages_Test, OnlyTheHostsOwnClientChangesTheSpeed) {
  Test_Server_Object local(32);
  server.Add_Player(&local, Server::LOCAL_PLAYER_ID);
  // Connections 4 and 5 are remote, so their requests change nothing and send nothing. The local
  // player's request doubles the speed from 1 to 2.
  Receive(4, {Code(MESSAGE_FASTER)});
  EXPECT_EQ(Time_Manager::Server_Clock().Multiplier(), 1.0f);
  Receive(5, {Code(MESSAGE_SLOWER)});
  EXPECT_EQ(Time_Manager::Server_Clock().Multiplier(), 1.0f);
  EXPECT_TRUE(host.sent.empty());
  Receive(Server::LOCAL_PLAYER_ID, {Code(MESSAGE_FASTER)});
  EXPECT_EQ(Time_Manager::Server_Clock().Multiplier(), 2.0f);
  // Pausing is any player's right.
  Receive(4, {Code(MESSAGE_PAUSE_REQUEST)});
  EXPECT_TRUE(Time_Manager::Server_Clock().Is_Paused());
}

TEST_F(Server_Messages_Test, AClientUndoesOnlyItsOwnLocksAndALeavingClientReleasesThem) {
  const Time_Manager &clock = Time_Manager::Server_Clock();
  Receive(4, {Code(MESSAGE_LOCK_CLOCK), Code(MESSAGE_LOCK_CLOCK)});
  Receive(5, {Code(MESSAGE_LOCK_CLOCK)});
  ASSERT_EQ(clock.Lock_Count(), 3);
  // Cleared so that the checks below see just what the unlocks send.
  host.sent.clear();
  Receive(Server::LOCAL_PLAYER_ID, {Code(MESSAGE_UNLOCK_CLOCK)});
  // The local player holds no lock, so its request above is ignored. Connection 5 holds one and
  // asks twice: the count goes from 3 to 2 and a single unlock is sent.
  Receive(5, {Code(MESSAGE_UNLOCK_CLOCK), Code(MESSAGE_UNLOCK_CLOCK)});
  EXPECT_EQ(clock.Lock_Count(), 2);
  EXPECT_EQ(host.Types(-1), std::vector<uint8_t>{MESSAGE_UNLOCK_CLOCK});
  // Connection 4 still holds two locks, which its leaving releases: the count goes from 2 to 0
  // with two more unlocks, three in all. Leaving a second time takes nothing further away.
  server.Player_Left(4);
  server.Flush();
  EXPECT_EQ(clock.Lock_Count(), 0);
  EXPECT_EQ(host.Types(-1), (std::vector<uint8_t>{MESSAGE_UNLOCK_CLOCK, MESSAGE_UNLOCK_CLOCK, MESSAGE_UNLOCK_CLOCK}));
  server.Player_Left(4);
  EXPECT_EQ(clock.Lock_Count(), 0);
}

// A chat line: the text, the sender the client claims, then `count` and the
// recipients given.
Payload Chat(const std::wstring &text, const int32_t count, const std::vector<int32_t> &recipients) {
  // `count` is written as given, not taken from the list, so a test can claim more recipients than
  // follow. The sender 99 is a false claim; the tests expect the connection's number in its place.
  return Code(MESSAGE_CHAT, [=](Network_Packet &packet) {
    packet.Write_Wide_String(text);
    packet.Write_Int32(99);
    packet.Write_Int32(count);
    for (const int32_t recipient : recipients) {
      packet.Write_Int32(recipient);
    }
  });
}

TEST_F(Server_Messages_Test, AChatLineGoesToEachKnownRecipientAsFromItsConnection) {
  // 77 is no player and is passed over. The sender hears its own line when it names itself, and
  // the lines go out to 4 and then 5 though 5 was named first.
  Receive(4, {Chat(L"hi", 3, {5, 77, 4})});
  ASSERT_EQ(host.sent.size(), 2u);
  for (const Sent &line : host.sent) {
    EXPECT_EQ(line.type, MESSAGE_CHAT);
    EXPECT_EQ(line.values, std::vector<int32_t>{4});
    EXPECT_EQ(line.text, L"hi");
  }
  EXPECT_EQ(host.sent[0].playerId, 4);
  EXPECT_EQ(host.sent[1].playerId, 5);
}

// A line naming a player again and again would fill that player's frame
// with copies: each player hears it once.
TEST_F(Server_Messages_Test, AChatRecipientNamedManyTimesHearsTheLineOnce) {
  Receive(4, {Chat(L"hi", 6, {4, 4, 5, 4, 77, 5})});
  ASSERT_EQ(host.sent.size(), 2u);
  EXPECT_EQ(host.sent[0].playerId, 4);
  EXPECT_EQ(host.sent[1].playerId, 5);
}

TEST_F(Server_Messages_Test, AChatRecipientCountBeyondTheFrameDropsTheLineAndTheRestOfTheFrame) {
  // Two recipients are the last 8 bytes of the frame: a count of 2 fits,
  // 3 does not.
  Receive(4, {Code(MESSAGE_LOCK_CLOCK), Chat(L"hi", 3, {5, 4})});
  // The lock came before the bad line and stays in force. A count of 3 needs 12 bytes where 8 are
  // left.
  EXPECT_EQ(Time_Manager::Server_Clock().Lock_Count(), 1);
  // Nothing is set aside for recipients the frame cannot hold.
  Receive(4, {Chat(L"hi", INT32_MAX, {5, 4}), Code(MESSAGE_LOCK_CLOCK)});
  Receive(4, {Chat(L"hi", -1, {}), Code(MESSAGE_LOCK_CLOCK)});
  // Still 1: the locks placed behind the two bad lines were dropped with the rest of their frames.
  EXPECT_EQ(Time_Manager::Server_Clock().Lock_Count(), 1);
  EXPECT_EQ(host.Types(4), std::vector<uint8_t>{});
  Receive(4, {Chat(L"hi", 2, {5, 4})});
  EXPECT_EQ(host.Types(4), std::vector<uint8_t>{MESSAGE_CHAT});
  EXPECT_EQ(host.Types(5), std::vector<uint8_t>{MESSAGE_CHAT});
}

TEST_F(Server_Messages_Test, APingIsAnswered) {
  // The message between the pings carries four bytes that the server has to read past, or the
  // second ping would not be found. The answers go to all players, not just to the one who asked.
  Receive(5, {Code(MESSAGE_PING), Code(MESSAGE_PLAYER_CHOSEN, [](Network_Packet &p) { p.Write_Int32(31); }),
              Code(MESSAGE_PING)});
  EXPECT_EQ(host.Types(-1), (std::vector<uint8_t>{MESSAGE_PING, MESSAGE_PING}));
}

}  // namespace

}  // namespace server_messages_test
