#pragma once

#include "clientserver/Network_App_Message.h"
#include "clientserver/Received_Frame.h"
#include "core/Referenced_Object.h"
#include "platform/Net_Types.h"

#include <cstdint>
#include <string>

// What the network side hands the main thread, by item code.
constexpr int32_t NETWORK_ITEM_ADD_PLAYER = 1124;         // player (id, name)
constexpr int32_t NETWORK_ITEM_DELETE_PLAYER = 1125;      // playerValue.playerId
constexpr int32_t NETWORK_ITEM_READY_CHANGED = 1126;      // playerValue (id, ready)
constexpr int32_t NETWORK_ITEM_RESERVE_COLOUR = 1127;     // playerValue (id, colour)
constexpr int32_t NETWORK_ITEM_FREE_COLOUR = 1128;        // playerValue (id, colour)
constexpr int32_t NETWORK_ITEM_LOBBY_MESSAGE = 1129;      // chat
constexpr int32_t NETWORK_ITEM_CLIENT_HAS_LOADED = 1130;  // playerValue.playerId
constexpr int32_t NETWORK_ITEM_CONNECT_COMPLETE = 1133;   // result, text (the host's reply)
constexpr int32_t NETWORK_ITEM_INIT_CLIENT = 1134;        // init (its players follow as items)
constexpr int32_t NETWORK_ITEM_START_LOADING = 1135;      // startLoading
constexpr int32_t NETWORK_ITEM_GAME_PACKET = 1136;        // frame over bytes
constexpr int32_t NETWORK_ITEM_SESSION_ENDED = 1137;      // result
constexpr int32_t NETWORK_ITEM_HOST_FOUND = 1138;         // host
constexpr int32_t NETWORK_ITEM_PLAYER_GUID = 1139;        // playerGuid
constexpr int32_t NETWORK_ITEM_GAME_SETTINGS = 1140;      // settings
constexpr int32_t NETWORK_ITEM_SELECTED_MAP = 1141;       // map
constexpr int32_t NETWORK_ITEM_ACTIVE_CLIENT_ACK = 1142;  // senderId only
constexpr int32_t NETWORK_ITEM_SET_ACTIVE_CLIENT = 1324;  // playerValue.value: the network id
constexpr int32_t NETWORK_ITEM_LOAD_PROGRESS = 1424;      // progress

// An enumeration answer: where the host is and what it said.
struct Network_Host_Answer {
  std::string address;
  uint16_t port = 0;
  uint32_t latencyMilliseconds = 0;
  // Which of the enumeration's queries it answered, counted from 1.
  uint32_t search = 0;
  platform::Net_Guid instance{};
  platform::Net_Guid application{};
  uint32_t currentPlayers = 0;
  uint32_t maximumPlayers = 0;
  std::wstring sessionName;
};

// One happening of the session, made whole before it enters the message ring
// and read only by the main thread after it leaves it. Only the fields that
// belong to its code carry meaning. The creator's reference is the ring's;
// whoever pops the item releases it.
class Network_App_Item : public Referenced_Object {
 public:
  explicit Network_App_Item(const int32_t code) : code(code) {}
  // An item of a code that carries playerValue.
  static Network_App_Item *Player_Value(int32_t code, int32_t playerId, int32_t value, uint32_t senderId = 0);

  // Takes the bytes of a game frame as they came off the wire; the frame
  // reads them where they lie. Invalid when they are not a frame.
  void Set_Frame_Bytes(platform::Net_Bytes &&wire);
  const Received_Frame &Frame() const { return frame; }

  const int32_t code;
  // On the hosting side: the player whose connection the message came on.
  uint32_t senderId = 0;

  Lobby_Player_Entry player;
  Player_Value_Message playerValue;
  Lobby_Chat_Message chat;
  Init_Client_Message init;
  Start_Loading_Message startLoading;
  Load_Progress_Message progress;
  Player_Guid_Message playerGuid;
  Game_Settings_Message settings;
  Selected_Map_Message map;
  Network_Host_Answer host;
  platform::Net_Result result = platform::Net_Result::Ok;
  std::wstring text;

 private:
  platform::Net_Bytes frameBytes;
  Received_Frame frame{nullptr, 0, 0, 0};
};
