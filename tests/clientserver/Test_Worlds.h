/*
 * Test doubles for both ends of a client and server exchange: worlds that log the calls made on
 * them, and objects that record what arrives. Hooks let a test run its own code in the middle of a
 * level update, a message or a unit's termination. The write helpers build messages that the
 * objects on either side decode through Read_Test_Value, so writer and reader must keep the same
 * field order and widths. A message is recorded only after its type is recognised and the packet
 * shows no read error.
 */
#pragma once

#include "clientserver/Client_Side_Object.h"
#include "clientserver/Client_World.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Server_Side_Object.h"
#include "clientserver/Server_World.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

// Records what the Server asks of its world, in order.
class Recording_Server_World : public Server_World {
 public:
  void Reset_Computer_Player_Time_Slots() override { log.push_back("reset computer players"); }
  void Update_Level_Collisions(const float gameTime) override {
    log.push_back("collisions");
    collisionTimes.push_back(gameTime);
  }
  void Update_Idle_Animations() override { log.push_back("idle animations"); }
  void Tick_Level() override {
    log.push_back("level tick");
    // Calling an empty std::function throws, so a test that sets no hook must skip the call. The
    // log entry is already in place when the hook runs.
    if (onTick) {
      onTick();
    }
  }
  void Update_Corpses() override { log.push_back("corpses"); }
  int32_t Run_Path_Requests(const int32_t budget) override {
    log.push_back("path requests");
    budgets.push_back(budget);
    // A fixed result, whatever the budget, that a test can recognise where it comes out.
    return 77;
  }
  // Looks up the network id, not the pointer, so a test can hide an id before its object exists.
  bool Is_Hidden_From_Clients(Server_Side_Object &object) override {
    return hidden.count(object.Network_Id()) != 0;
  }
  int32_t Blueprint_Count() override { return 12; }
  // The remainder keeps an index below Blueprint_Count for ids of zero and up: id 25 gives 1. A
  // negative id would give an index of zero or less.
  int32_t Blueprint_Index(Server_Side_Object &object) override { return object.Network_Id() % 12; }

  int32_t Count(const std::string &entry) const {
    int32_t count = 0;
    for (const std::string &e : log) {
      count += e == entry ? 1 : 0;
    }
    return count;
  }

  std::vector<std::string> log;
  std::vector<float> collisionTimes;
  std::vector<int32_t> budgets;
  std::set<int32_t> hidden;
  std::function<void()> onTick;
};

class Recording_Client_World : public Client_World {
 public:
  void Update_Level() override {
    log.push_back("level");
    if (onLevelUpdate) {
      onLevelUpdate();
    }
  }
  void Update_Sinking_Corpses() override { log.push_back("sinking corpses"); }
  void Update_Schematics() override { log.push_back("schematics"); }
  void Update_Minimap_Markers() override { log.push_back("minimap"); }
  void Update_Players() override { log.push_back("players"); }
  // Kept apart from log, so the order of messages relative to the update steps is not recorded.
  void Show_Message_Line(const std::wstring &text) override { messageLines.push_back(text); }
  void Unit_Terminated(Client_Side_Object &unit) override {
    if (onUnitTerminated) {
      onUnitTerminated(unit);
    }
  }

  std::vector<std::string> log;
  std::vector<std::wstring> messageLines;
  std::function<void()> onLevelUpdate;
  std::function<void(Client_Side_Object &)> onUnitTerminated;
};

// Test messages between twins: a type byte 200 and a 32-bit value.
constexpr uint8_t TEST_MESSAGE = 200;
// The state update a test object writes: its code, then a 32-bit value.
constexpr uint8_t TEST_UPDATE_CODE = 212;

// A test message with a percentage before its value: type byte 201, then
// the percentage as a value ranged 0 to 100, then the 32-bit value. The
// percentage goes in as raw bits, so that a test can send one past 100.
constexpr uint8_t TEST_PERCENT_MESSAGE = 201;

inline void Write_Test_Message(Network_Packet &packet, const int32_t value) {
  packet.Write_Bytes(&TEST_MESSAGE, 1);
  packet.Write_Int32(value);
}

inline void Write_Test_Percent_Message(Network_Packet &packet, const uint32_t percentBits, const int32_t value) {
  packet.Write_Bytes(&TEST_PERCENT_MESSAGE, 1);
  // The width comes from the same bounds that Read_Test_Value reads with; a different width would
  // shift the value that follows. The 101 legal values need seven bits, which leaves room for 101
  // to 127.
  packet.Stream().Write_Value(percentBits, Bit_Stream::Ranged_Bit_Count(0, 100));
  packet.Write_Int32(value);
}

// The value of a test message of either kind, after its type byte.
inline int32_t Read_Test_Value(const uint8_t type, Network_Packet &packet) {
  if (type == TEST_PERCENT_MESSAGE) {
    // The percentage is dropped but must still be read, or the value would start at the wrong bit.
    // Callers check Has_Error before using the result.
    packet.Read_Ranged(0, 100);
  }
  return packet.Read_Int32();
}

class Test_Server_Object : public Server_Side_Object {
 public:
  // The counter is borrowed and must outlive the object, since the destructor increments it; null
  // means no counting.
  explicit Test_Server_Object(const int32_t networkId, int32_t *deletions = nullptr)
      : Server_Side_Object(networkId), deletions(deletions) {}
  ~Test_Server_Object() override {
    if (deletions != nullptr) {
      ++*deletions;
    }
  }

  bool Handle_Client_Message(Network_Packet &packet, Server_Side_Object *sender) override {
    uint8_t type = 0;
    packet.Read_Bytes(&type, 1);
    if (type != TEST_MESSAGE && type != TEST_PERCENT_MESSAGE) {
      return false;
    }
    const int32_t value = Read_Test_Value(type, packet);
    // One check after the reads covers the type byte, percentage and value, so a truncated message
    // leaves received and senders untouched.
    if (packet.Has_Error()) {
      return false;
    }
    received.push_back(value);
    senders.push_back(sender);
    return true;
  }
  void Write_Creation_State(Network_Packet &packet) override { packet.Write_Int32(creationState); }
  void Send_Orders_To_Client() override { ++ordersSent; }
  void Write_Update(Network_Packet &packet, const uint8_t updateCode) override {
    // Joins id and code in one number: id 7 with code 212 gives 7212. A code is at most 255, so it
    // never spills into the thousands.
    packet.Write_Int32(Network_Id() * 1000 + updateCode);
  }
  bool Adopt(Server_Side_Object *object) override {
    // Recorded whether or not adopts lets the request succeed.
    adoptionsAsked.push_back(object);
    return adopts;
  }
  void Raise_Event(const int32_t gameEvent, Server_Side_Object *) override {
    events.push_back(gameEvent);
    // Several objects can share this list, which then shows the order of events across them and
    // outlasts their deletion.
    if (eventsOut != nullptr) {
      eventsOut->push_back(gameEvent);
    }
  }
  void Release_Member(Server_Side_Object *member) override { releasedMembers.push_back(member); }
  bool Query_Interface(const int32_t interfaceId, void **const part) override {
    if (interfaceId == SERVER_PLAYER_ID && isPlayer) {
      *part = this;
      return true;
    }
    // A non-player's query for SERVER_PLAYER_ID also ends up here.
    return Server_Side_Object::Query_Interface(interfaceId, part);
  }

  int32_t *deletions;
  // Answers as a player, whose client may address what it owns.
  bool isPlayer = false;
  bool adopts = true;
  int32_t creationState = 0x5A5A;
  int32_t ordersSent = 0;
  std::vector<int32_t> received;
  // Runs parallel to received: the same index gives a value and its sender.
  std::vector<Server_Side_Object *> senders;
  std::vector<Server_Side_Object *> adoptionsAsked;
  std::vector<int32_t> events;
  std::vector<int32_t> *eventsOut = nullptr;
  std::vector<Server_Side_Object *> releasedMembers;
};

class Test_Client_Object : public Client_Side_Object {
 public:
  explicit Test_Client_Object(const int32_t networkId) : Client_Side_Object(networkId) {}

  bool Handle_Server_Message(Network_Packet &packet) override {
    uint8_t type = 0;
    packet.Read_Bytes(&type, 1);
    // Unlike the server object, this one also takes the update code, whose value follows directly
    // with no percentage.
    if (type != TEST_MESSAGE && type != TEST_PERCENT_MESSAGE && type != TEST_UPDATE_CODE) {
      return false;
    }
    const int32_t value = Read_Test_Value(type, packet);
    if (packet.Has_Error()) {
      return false;
    }
    received.push_back(value);
    // Runs after the value is stored, so the hook already finds it in received.
    if (onMessage) {
      onMessage();
    }
    return true;
  }

  std::vector<int32_t> received;
  std::function<void()> onMessage;
};
