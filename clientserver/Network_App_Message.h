#pragma once

#include "platform/Net_Types.h"

#include <cstdint>
#include <string>
#include <vector>

// The records that a joining machine and its host exchange over a session.
// Each starts with its id as a 32-bit little-endian word; all numbers are
// little-endian; texts are fixed arrays, terminated inside the array (wide
// ones UTF-16LE, an array of N units staying N units). Game frames travel as
// NETWORK_MSGID_GAME_PACKET, whose id is the frame's own leading word.

constexpr uint32_t NETWORK_MSGID_ADDPLAYER = 9000;
constexpr uint32_t NETWORK_MSGID_INIT_CLIENT = 9001;
constexpr uint32_t NETWORK_MSGID_DELETE_PLAYER = 9002;
constexpr uint32_t NETWORK_MSGID_START_LOADING_GAME = 9003;
constexpr uint32_t NETWORK_MSGID_RESERVE_COLOUR = 9004;
constexpr uint32_t NETWORK_MSGID_FREE_COLOUR = 9005;
constexpr uint32_t NETWORK_MSGID_PLAYER_READY_CHANGED = 9006;
constexpr uint32_t NETWORK_MSGID_LOBBY_MESSAGE = 9007;
constexpr uint32_t NETWORK_MSGID_CLIENT_HAS_LOADED = 9008;
constexpr uint32_t NETWORK_MSGID_GAME_PACKET = 9009;
constexpr uint32_t NETWORK_MSGID_SET_ACTIVE_CLIENT = 9010;
constexpr uint32_t NETWORK_MSGID_ACTIVE_CLIENT_ACK = 9011;
constexpr uint32_t NETWORK_MSGID_LOAD_PROGRESS_UPDATE = 9012;
constexpr uint32_t NETWORK_MSGID_UPDATE_PLAYER_GUID = 9013;
constexpr uint32_t NETWORK_MSGID_GAME_SETTINGS = 9014;
constexpr uint32_t NETWORK_MSGID_SELECTED_MAP = 9015;
constexpr uint32_t NETWORK_MSGID_KEEP_ALIVE = 9999;

// Either side sends a keep-alive after this long without sending, and a load
// progress report at most this often.
constexpr uint32_t NETWORK_KEEP_ALIVE_MILLISECONDS = 10000;
constexpr uint32_t NETWORK_PROGRESS_MILLISECONDS = 5000;

// The application every session of the game belongs to,
// {7D14E8D5-B96E-4F44-A551-706C301D0C0C}, in its 16-byte wire layout (the
// first three fields little-endian).
extern const platform::Net_Guid NETWORK_APPLICATION_GUID;

// Capacities of the fixed text arrays, terminator included.
constexpr uint32_t NETWORK_PLAYER_NAME_UNITS = 128;
constexpr uint32_t NETWORK_LOBBY_TEXT_UNITS = 128;
constexpr uint32_t NETWORK_PATH_BYTES = 260;
constexpr uint32_t NETWORK_SESSION_NAME_UNITS = 262;
constexpr uint32_t NETWORK_MAP_NAME_UNITS = 260;
constexpr uint32_t NETWORK_REPLY_TEXT_UNITS = 512;
// Player entries NETWORK_MSGID_INIT_CLIENT has room for.
constexpr uint32_t NETWORK_INIT_CLIENT_ENTRIES = 16;
// Connect data: profile GUID and the two version numbers.
constexpr uint32_t NETWORK_CONNECT_DATA_SIZE = 24;
constexpr uint32_t NETWORK_REJECTION_REPLY_SIZE = 4 + 2 * NETWORK_REPLY_TEXT_UNITS;
constexpr uint32_t NETWORK_ENUMERATION_ANSWER_SIZE = 8;

// A player as the lobby lists it. Ready and colour travel as 32-bit words of
// which receivers read only the low byte.
struct Lobby_Player_Entry {
  int32_t playerId = 0;
  std::wstring name;
  int32_t ready = 0;
  int32_t colour = -1;
};

struct Init_Client_Message {
  int32_t ownId = 0;
  int32_t maximumPlayers = 0;
  std::string lobbyText;
  std::wstring sessionName;
  std::vector<Lobby_Player_Entry> players;  // at most NETWORK_INIT_CLIENT_ENTRIES
};

// NETWORK_MSGID_RESERVE_COLOUR, NETWORK_MSGID_FREE_COLOUR (value: colour),
// NETWORK_MSGID_PLAYER_READY_CHANGED (value: ready).
struct Player_Value_Message {
  int32_t playerId = 0;
  int32_t value = 0;
};

struct Lobby_Chat_Message {
  int32_t senderValue = -1;  // the sender's colour
  std::wstring name;
  std::wstring text;
};

struct Start_Loading_Message {
  std::string gameSetPath;
  std::string scenarioName;
};

struct Load_Progress_Message {
  int32_t playerId = 0;
  int32_t stage = 0;
  int32_t value = 0;
};

struct Player_Guid_Message {
  int32_t playerId = 0;
  platform::Net_Guid guid{};
};

struct Game_Settings_Message {
  int32_t food = 0;
  int32_t wood = 0;
  int32_t gold = 0;
  uint8_t victoryCondition = 0;
  int32_t maximumUnits = 0;
};

struct Selected_Map_Message {
  std::string fileName;
  std::wstring displayName;
};

struct Connect_Data {
  platform::Net_Guid profileGuid{};
  int32_t versionMajor = -1;
  int32_t versionMinor = -1;
};

// Builds and reads the records above. Encoders cut texts that do not fit
// their arrays (never inside a surrogate pair). Decoders accept only a record
// of exactly its size whose texts are terminated inside their arrays, and
// report anything else as malformed by returning false.
class Network_App_Message {
 public:
  // The record's id, or 0 when it is shorter than one.
  static uint32_t Id(const uint8_t *bytes, uint32_t size);

  static platform::Net_Bytes Encode_Add_Player(const Lobby_Player_Entry &entry);
  static platform::Net_Bytes Encode_Init_Client(const Init_Client_Message &message);
  // NETWORK_MSGID_DELETE_PLAYER, NETWORK_MSGID_CLIENT_HAS_LOADED and
  // NETWORK_MSGID_SET_ACTIVE_CLIENT: the id and one number.
  static platform::Net_Bytes Encode_Number(uint32_t id, int32_t number);
  // NETWORK_MSGID_ACTIVE_CLIENT_ACK and NETWORK_MSGID_KEEP_ALIVE.
  static platform::Net_Bytes Encode_Empty(uint32_t id);
  static platform::Net_Bytes Encode_Start_Loading(const Start_Loading_Message &message);
  static platform::Net_Bytes Encode_Player_Value(uint32_t id, const Player_Value_Message &message);
  static platform::Net_Bytes Encode_Lobby_Message(const Lobby_Chat_Message &message);
  static platform::Net_Bytes Encode_Load_Progress(const Load_Progress_Message &message);
  static platform::Net_Bytes Encode_Player_Guid(const Player_Guid_Message &message);
  static platform::Net_Bytes Encode_Game_Settings(const Game_Settings_Message &message);
  static platform::Net_Bytes Encode_Selected_Map(const Selected_Map_Message &message);

  static bool Decode_Add_Player(const uint8_t *bytes, uint32_t size, Lobby_Player_Entry &entry);
  static bool Decode_Init_Client(const uint8_t *bytes, uint32_t size, Init_Client_Message &message);
  static bool Decode_Number(uint32_t id, const uint8_t *bytes, uint32_t size, int32_t &number);
  static bool Decode_Empty(uint32_t id, const uint8_t *bytes, uint32_t size);
  static bool Decode_Start_Loading(const uint8_t *bytes, uint32_t size, Start_Loading_Message &message);
  static bool Decode_Player_Value(uint32_t id, const uint8_t *bytes, uint32_t size, Player_Value_Message &message);
  static bool Decode_Lobby_Message(const uint8_t *bytes, uint32_t size, Lobby_Chat_Message &message);
  static bool Decode_Load_Progress(const uint8_t *bytes, uint32_t size, Load_Progress_Message &message);
  static bool Decode_Player_Guid(const uint8_t *bytes, uint32_t size, Player_Guid_Message &message);
  static bool Decode_Game_Settings(const uint8_t *bytes, uint32_t size, Game_Settings_Message &message);
  static bool Decode_Selected_Map(const uint8_t *bytes, uint32_t size, Selected_Map_Message &message);

  // Outside the records: what a joining machine sends with its connect, the
  // host's refusal and its answer to an enumeration query.
  static platform::Net_Bytes Encode_Connect_Data(const Connect_Data &data);
  static bool Decode_Connect_Data(const uint8_t *bytes, uint32_t size, Connect_Data &data);
  static platform::Net_Bytes Encode_Rejection_Reply(uint32_t replyNumber, const std::wstring &text);
  // The reply's text; empty for an empty reply, and for one that is not a
  // well-formed refusal.
  static std::wstring Decode_Rejection_Text(const uint8_t *bytes, uint32_t size);
  static platform::Net_Bytes Encode_Enumeration_Answer(uint32_t players, uint32_t maximumPlayers);
  static bool Decode_Enumeration_Answer(const uint8_t *bytes, uint32_t size, uint32_t &players,
                                        uint32_t &maximumPlayers);

  // A path that a host names for the joining machines to open: only a
  // relative path inside the data areas passes (no absolute path, no drive
  // or stream colon, no ".." component).
  static bool Is_Data_Relative_Path(const std::string &path);
};
