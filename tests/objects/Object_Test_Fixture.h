/*
 * Gives object tests a loaded game set, a server with a recording host, and tools to build
 * requests and read back broadcasts. Messages the server sends collect as frames in the host;
 * Broadcasts flushes the server, unpacks those frames through the decoder and empties the list. In
 * the other direction, Request writes a message as a client would and Received turns it into the
 * packet a handler reads. Services, request policy and game set are process-wide, so SetUp and
 * TearDown must stay paired.
 */
#pragma once

#include "clientserver/Association_Categories.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Manifestor_Services.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Reaction_Services.h"
#include "clientserver/Received_Frame.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Host_Link.h"
#include "clientserver/Server_Persistent.h"
#include "clientserver/Server_Request_Policy.h"
#include "core/Game_file_manager.h"
#include "gameset/Associate_Category_Registry.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Association_Categories.h"
#include "gameset/Game_Set_Manifestor_Services.h"
#include "gameset/Game_Set_Reaction_Services.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Reaction_Blueprint.h"
#include "objects/Object_Kinds.h"
#include "tests/Test_Paths.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/core/Temp_Directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

// Packs fields least significant bit first, as the game's bit streams lay
// them out, so that expected messages can be written as (value, width).
inline std::vector<uint8_t> Pack_Bits(const std::vector<std::pair<uint32_t, uint32_t>> &fields) {
  // For example {3, 2} then {1, 8} gives the bytes 7 and 0: bits 0 and 1 come from the first
  // field, bit 2 from the second, whose last two bits open a new byte. Bits of a value above its
  // width are dropped, and a width may not exceed 32.
  std::vector<uint8_t> bytes;
  uint32_t position = 0;
  for (const auto &[value, width] : fields) {
    for (uint32_t bit = 0; bit < width; ++bit, ++position) {
      // A byte is added when its first bit is due, so fields of width zero add nothing and unused
      // high bits of the last byte stay zero.
      if (position % 8 == 0) {
        bytes.push_back(0);
      }
      if ((value >> bit) & 1u) {
        bytes.back() |= static_cast<uint8_t>(1u << (position % 8));
      }
    }
  }
  return bytes;
}

// Lets a float be given to Pack_Bits as a field of width 32; 1.0f becomes 0x3F800000.
inline uint32_t Float_Bits(const float value) { return std::bit_cast<uint32_t>(value); }

// What a packet holds, byte for byte, up to its last written bit.
inline std::vector<uint8_t> Written_Bytes(Network_Packet &packet) {
  // Rounds up to whole bytes: 9 written bits need 2.
  const uint32_t bytes = (packet.Stream().Write_Position() + 7) / 8;
  const uint8_t *const data = packet.Stream().Aligned_Data();
  return std::vector<uint8_t>(data, data + bytes);
}

// One message the server sent: its target, its code and its body's bytes as
// far as the test decoded it.
struct Sent_Object_Message {
  int32_t target;
  uint8_t code;
  // Decoded fields in reading order, counts included, each widened to 32 bits.
  std::vector<int32_t> values;
};

// Reads back the object messages of the base and the item bearer.
class Object_Message_Decoder : public Frame_Message_Handler {
 public:
  // Fields have no markers of their own, so each case must read exactly the widths and order the
  // server wrote; one wrong read shifts everything after it. A code without a case is still
  // recorded, with no values.
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    Sent_Object_Message message{target, 0, {}};
    packet.Read_Bytes(&message.code, 1);
    const auto take = [&](const int32_t count) {
      for (int32_t i = 0; i < count; ++i) {
        message.values.push_back(packet.Read_Int32());
      }
    };
    switch (message.code) {
      case 32:
      case 33:
        take(2);
        break;
      case 34:
        take(1);
        break;
      case 42:
        take(1);
        take(1);
        // The count just read is passed by value before more values are appended. A body of 9, 2,
        // 4, 6 is therefore recorded as those four numbers, and a count of zero reads nothing
        // further.
        take(message.values.back());
        break;
      case 72:
      case 73:
        take(1);
        take(message.values.back());
        break;
      case 214: {
        uint16_t count = 0;
        packet.Read_Bytes(&count, 2);
        message.values.push_back(count);
        for (uint16_t i = 0; i < count; ++i) {
          message.values.push_back(packet.Read_Ranged(0, Item_Declaration_Registry::Count()));
          // A set bit means the number follows in one byte, a clear bit that it takes 32 bits;
          // both end up alike in values, so tests need not care which form was sent.
          if (packet.Read_Bit()) {
            uint8_t small = 0;
            packet.Read_Bytes(&small, 1);
            message.values.push_back(small);
          } else {
            take(1);
          }
        }
        break;
      }
      case 77: {
        take(1);
        // Copied out because back() changes as the loop appends.
        const int32_t count = message.values.back();
        for (int32_t i = 0; i < count; ++i) {
          message.values.push_back(packet.Read_Ranged(0, Item_Declaration_Registry::Count()));
          take(1);
        }
        break;
      }
      default:
        break;
    }
    messages.push_back(message);
  }

  std::vector<Sent_Object_Message> messages;
};

// Stands for a player: its client may address the objects it owns.
class Test_Player : public Server_Persistent {
 public:
  explicit Test_Player(const int32_t networkId) : Server_Persistent(networkId) {}
  // Answers for the player interface itself and leaves all other ids to the base class.
  bool Query_Interface(const int32_t interfaceId, void **const part) override {
    if (interfaceId == SERVER_PLAYER_ID) {
      *part = this;
      return true;
    }
    return Server_Persistent::Query_Interface(interfaceId, part);
  }
};

class Frame_Recording_Host : public Server_Host_Link {
 public:
  void Send_To_All(const uint8_t *frame, const uint32_t size) override {
    // Copies the bytes, so the record does not depend on the server's buffer after the call.
    broadcast.emplace_back(frame, frame + size);
  }
  void Send_To_Player(const int32_t playerId, const uint8_t *frame, const uint32_t size) override {
    toPlayers.emplace_back(playerId, std::vector<uint8_t>(frame, frame + size));
  }
  // The server is always told that it may go on sending.
  bool Is_Congested() override { return false; }

  std::vector<std::vector<uint8_t>> broadcast;
  std::vector<std::pair<int32_t, std::vector<uint8_t>>> toPlayers;
};

// A loaded game set of the object kinds (tests/fixtures/objects), its
// categories and reactions installed, and a server whose broadcasts the
// test reads back.
class Object_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // Works on a copy in the temporary directory, so a test cannot alter the shared fixture files.
    std::filesystem::copy(std::string(QV_FIXTURES_DIR) + "/objects/data.pmp", root.path / "data.pmp",
                          std::filesystem::copy_options::recursive);
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Objects.gsf")) << Game_Set::Get_Load_Error();
    Association_Categories::Install(&categories);
    Reaction_Services::Install(&reactions);
    Manifestor_Services::Install(&manifestors);
    Install_Object_Kinds();
    server.Set_Host(&host);
    // The id belongs to the game set just loaded, so it has to be looked up again after each load.
    Server_Side_Object::Die_Event_Id = Game_Set::Game_Events.Find("Die", true);
    // Reset here and again in TearDown, so that a policy changed by one test does not reach the
    // next.
    Server_Request_Policy::Current() = Server_Request_Policy();
  }
  void TearDown() override {
    Server_Request_Policy::Current() = Server_Request_Policy();
    Reaction_Services::Install(nullptr);
    Association_Categories::Install(nullptr);
    Manifestor_Services::Install(nullptr);
    Game_Set::Unload();
    Delete_Game_File_Manager();
  }

  // These three lookups depend on the loaded game set and are meaningful between SetUp and
  // TearDown.
  static int16_t Item(const char *name) { return Item_Declaration_Registry::Find_Item_Index(name); }
  static int32_t Category(const char *name) { return Associate_Category_Registry::Names().Find(name, true); }
  static Reaction_Blueprint *Reaction(const char *name) { return Reaction_Blueprint::Registry.Find_By_Name(name); }

  // Every message broadcast since the last call.
  std::vector<Sent_Object_Message> Broadcasts() {
    // Pushes out messages still waiting in the server; without it the newest ones would be missed.
    server.Flush();
    Object_Message_Decoder decoder;
    for (const std::vector<uint8_t> &frame : host.broadcast) {
      Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(decoder);
    }
    // Emptied so that the next call returns later messages alone. Frames sent to single players
    // are kept apart in toPlayers and are not decoded here.
    host.broadcast.clear();
    return decoder.messages;
  }
  std::vector<uint8_t> Codes(const std::vector<Sent_Object_Message> &messages) const {
    std::vector<uint8_t> codes;
    for (const Sent_Object_Message &message : messages) {
      codes.push_back(message.code);
    }
    return codes;
  }

  Temp_Directory root;
  Game_Set_Association_Categories categories;
  Game_Set_Reaction_Services reactions;
  Game_Set_Manifestor_Services manifestors;
  Recording_Server_World world;
  Frame_Recording_Host host;
  // Declared last: the world it is built on already exists, and the host it points to is destroyed
  // after it.
  Server server{world};
};

// A request as a client writes it: the code, then 32-bit words.
inline std::unique_ptr<Network_Packet> Request(const uint8_t code, std::initializer_list<int32_t> words = {}) {
  auto packet = std::make_unique<Network_Packet>(Network_Packet::MESSAGE_CAPACITY);
  // The code takes one byte and each word four, so Request(34, {7}) writes 5 bytes, which Received
  // passes on as 5.
  packet->Write_Bytes(&code, 1);
  for (const int32_t word : words) {
    packet->Write_Bytes(&word, 4);
  }
  return packet;
}

// The request as the server receives it.
inline Network_Packet Received(Network_Packet &written) {
  const uint32_t bytes = (written.Stream().Write_Position() + 7) / 8;
  // Built from the written bytes alone, so the reader sees the length that was sent and not the
  // full capacity.
  return Network_Packet(written.Stream().Aligned_Data(), bytes);
}
