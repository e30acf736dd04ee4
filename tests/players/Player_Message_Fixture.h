#pragma once

#include "clientserver/Association_Categories.h"
#include "clientserver/CGamePacketBuffer.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Manifestor_Services.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Reaction_Services.h"
#include "clientserver/Received_Frame.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Host_Link.h"
#include "clientserver/Server_Request_Policy.h"
#include "clientserver/Server_Side_Object.h"
#include "core/Game_file_manager.h"
#include "gameset/Action_Sequence_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Association_Categories.h"
#include "gameset/Game_Set_Manifestor_Services.h"
#include "gameset/Game_Set_Reaction_Services.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "players/CUserProfileManager.h"
#include "players/Server_Level.h"
#include "players/Server_Object_Kinds.h"
#include "players/Server_Player.h"
#include "tests/Test_Paths.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/core/Temp_Directory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Its own namespace: other fixtures of this test program have helpers of
// the same names.
inline namespace player_message_fixture {

// One message a client sends, written field by field.
class Message {
 public:
  explicit Message(const uint8_t type)
      : packet(std::make_unique<Network_Packet>(Network_Packet::MESSAGE_CAPACITY * 80)) {
    packet->Write_Bytes(&type, 1);
  }
  Message &I32(const int32_t value) {
    packet->Write_Int32(value);
    return *this;
  }
  Message &I16(const int16_t value) {
    packet->Write_Bytes(&value, 2);
    return *this;
  }
  Message &Byte(const uint8_t value) {
    packet->Write_Bytes(&value, 1);
    return *this;
  }
  Message &F32(const float value) {
    packet->Write_Float(value);
    return *this;
  }
  Message &Bit(const bool value) {
    packet->Write_Bit(value);
    return *this;
  }
  Message &Bytes(const std::vector<uint8_t> &bytes) {
    packet->Write_Bytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return *this;
  }
  Message &Ids(const std::vector<int32_t> &ids) {
    I32(static_cast<int32_t>(ids.size()));
    for (const int32_t id : ids) {
      I32(id);
    }
    return *this;
  }

  Network_Packet &Packet() const { return *packet; }
  // What the receiver gets: the bytes written, ready to be read.
  Network_Packet Received() const {
    return Network_Packet(packet->Stream().Aligned_Data(), (packet->Stream().Write_Position() + 7) / 8);
  }

 private:
  std::unique_ptr<Network_Packet> packet;
};

// A message the server sent one player's client: its target and its bytes.
struct Reply {
  int32_t connection;
  int32_t target;
  std::vector<uint8_t> bytes;

  uint8_t Type() const { return bytes.empty() ? 0 : bytes[0]; }
  int32_t I32_At(const size_t offset) const {
    int32_t value = 0;
    if (offset + 4 <= bytes.size()) {
      std::memcpy(&value, bytes.data() + offset, 4);
    }
    return value;
  }
};

// Keeps what the server sends each client on its own.
class Reply_Recording_Host : public Server_Host_Link {
 public:
  void Send_To_All(const uint8_t *, uint32_t) override {}
  void Send_To_Player(const int32_t playerId, const uint8_t *frame, const uint32_t size) override {
    toPlayers.emplace_back(playerId, std::vector<uint8_t>(frame, frame + size));
  }
  bool Is_Congested() override { return false; }

  std::vector<std::pair<int32_t, std::vector<uint8_t>>> toPlayers;
};

class Reply_Decoder : public Frame_Message_Handler {
 public:
  explicit Reply_Decoder(const int32_t connection) : connection(connection) {}
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    Reply reply{connection, target, {}};
    reply.bytes.resize(packet.Stream().Unread_Bit_Count() / 8);
    packet.Read_Bytes(reply.bytes.data(), static_cast<uint32_t>(reply.bytes.size()));
    replies.push_back(reply);
  }

  int32_t connection;
  std::vector<Reply> replies;
};

// A level of three human players, each with a remote client of its own
// (connections 1, 2, 3), the second one's client the host's own; the
// game set of tests/fixtures/player_messages.
class Player_Message_Test : public ::testing::Test {
 protected:
  static constexpr int32_t FIRST_PLAYER_ID = 2;

  void SetUp() override {
    std::filesystem::copy(std::string(QV_FIXTURES_DIR) + "/player_messages/data.pmp", root.path / "data.pmp",
                          std::filesystem::copy_options::recursive);
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Messages.gsf")) << Game_Set::Get_Load_Error();
    Association_Categories::Install(&categories);
    Reaction_Services::Install(&reactions);
    Manifestor_Services::Install(&manifestors);
    Install_Server_Object_Kinds();
    server.Set_Host(&host);
    Server_Request_Policy::Current() = Server_Request_Policy();
    level = std::make_unique<Server_Level>(1, Level_Blueprint::Registry.Find_By_Name("Skirmish"));
    for (int32_t i = 0; i < 3; ++i) {
      auto *const player =
          new Server_Player(FIRST_PLAYER_ID + i, Player_Blueprint::Registry.Find_By_Name("Human Player"));
      ASSERT_TRUE(level->Adopt(player));
      server.Add_Player(player, i + 1);
      players.push_back(player);
    }
    level->Set_Next_Network_Id(1024);
    Server_Request_Policy::Current().hostPlayer = players[1];
  }
  void TearDown() override {
    level.reset();
    Server_Request_Policy::Current() = Server_Request_Policy();
    Reaction_Services::Install(nullptr);
    Association_Categories::Install(nullptr);
    Manifestor_Services::Install(nullptr);
    Game_Set::Unload();
    // The process's profile manager, made by whatever asked for it, borrows
    // the file manager going now.
    CUserProfileManager::ReleaseInstance();
    Delete_Game_File_Manager();
  }

  static int16_t Item(const char *name) { return Item_Declaration_Registry::Find_Item_Index(name); }
  // Runs one of the game set's named sequences on a player, as a script
  // would, and forgets what it sent that player's client.
  void Run_On(const size_t player, const char *sequence) {
    Action_Sequence_Blueprint::Registry.Find_By_Name(sequence)->Execute(players[player]);
    Replies();
  }
  static int32_t Status(const char *name) { return Game_Set::Diplomatic_Statuses.Find(name, true); }

  // The client of player `from` (an index of players) sends the messages
  // to the target in one frame. The number of requests the server
  // refused meanwhile.
  int32_t Send(const size_t from, const int32_t target, const std::vector<const Message *> &messages) {
    CGamePacketBuffer frame(Server::FRAME_CAPACITY * 40);
    for (const Message *const message : messages) {
      frame.Add(target, message->Packet());
    }
    const uint8_t *const bytes = frame.Finish_For_Local();
    const int32_t before = Server_Side_Object::Refused_Requests();
    server.Receive_From_Client(static_cast<int32_t>(from) + 1,
                               Received_Frame(bytes, frame.Byte_Length(), frame.Message_Count(), frame.Time_Stamp()));
    return Server_Side_Object::Refused_Requests() - before;
  }
  int32_t Send(const size_t from, const Message &message) {
    return Send(from, players[from]->Network_Id(), {&message});
  }
  int32_t Send_To(const size_t from, const size_t to, const Message &message) {
    return Send(from, players[to]->Network_Id(), {&message});
  }

  // Every message sent to the players' clients since the last call.
  std::vector<Reply> Replies() {
    server.Flush();
    std::vector<Reply> replies;
    for (const auto &[connection, frame] : host.toPlayers) {
      Reply_Decoder decoder(connection);
      Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(decoder);
      replies.insert(replies.end(), decoder.replies.begin(), decoder.replies.end());
    }
    host.toPlayers.clear();
    return replies;
  }

  Temp_Directory root;
  Game_Set_Association_Categories categories;
  Game_Set_Reaction_Services reactions;
  Game_Set_Manifestor_Services manifestors;
  Recording_Server_World world;
  Reply_Recording_Host host;
  Server server{world};
  std::unique_ptr<Server_Level> level;
  std::vector<Server_Player *> players;
};

}  // namespace player_message_fixture
