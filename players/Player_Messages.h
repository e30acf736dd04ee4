#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class Network_Packet;
class Server_Player;
class Server_Side_Object;

// The messages a client sends its own player's server object: their type
// bytes, their layouts and where each is carried out (Player_Commands for
// what the player's objects are told to do, Player_Requests for the rest).
class Player_Messages {
 public:
  enum Type : uint8_t {
    BUILD_WALL = 2,
    ISSUE_COMMAND = 3,
    FORM_FORMATIONS = 18,
    STAMP_BUILDING = 19,
    PLACE_BUILDING = 20,
    SET_DIPLOMATIC_STATUS = 26,
    DIPLOMATIC_STATUS_SET = 27,
    SWITCH_COMPUTER_PLAYER = 28,
    MAKE_ARMY = 35,
    CANCEL_ORDERS_OF_KIND = 52,
    CANCEL_SPAWN_ORDERS = 53,
    SET_DEFAULT_ORDER_PARAMETERS = 60,
    SET_START_CAMERA = 109,
    USER_STATE_FILE = 119,
    NEW_USER = 120,
    USER_STATE_FOR_CLIENT = 121,
    CLIP_FINISHED = 127,
    BUILDING_MOVED = 131,
    ASK_CAMERA_PATH = 160,
    TRIBUTE = 169,
    DIPLOMATIC_OFFER = 183,
    OFFER_MADE = 184,
    OFFER_WITHDRAWN = 185,
    SET_PLAYER_FLAG = 189,
    MUSIC_STARTED = 195,
    MUSIC_STOPPED = 196,
    ASK_UNITS_DOING_SAME_ORDER = 203,
    UNITS_DOING_SAME_ORDER = 204,
    ASK_SHOP_KEEPERS_AND_GOLD_MINERS = 205,
    ASK_FARMERS = 206,
    ASK_WOOD_AND_MINE_WORKERS = 207,
    ASK_BUILDERS = 208,
    ASK_IDLE_PEASANTS = 209,
    WORKER_GROUP = 210,
    CAMERA_PATH_FINISHED = 217,
    TEXT_WINDOW_BUTTON = 218,
    ASK_FINDER = 222,
    FINDER_RESULT = 223,
    SET_STATISTICS_WANTED = 224,
  };

  // A user state file larger than this is not a user's gains.
  static constexpr int32_t MAX_USER_STATE_BYTES = 64 * 1024;

  // Carries out a message of one of the player's types; nothing when the
  // type is not one of them. Otherwise whether the body was read whole.
  static std::optional<bool> Handle(Server_Player &player, uint8_t type, Network_Packet &packet,
                                    Server_Side_Object *sender);
  // Reads past the body of one of the player's types without acting on it;
  // nothing for another type, else whether the body fitted.
  static std::optional<bool> Skip(uint8_t type, Network_Packet &packet);

  // An i32 count and that many ids; false, reading nothing more, when the
  // count is negative or more than the ids left in the message.
  static bool Read_Id_List(Network_Packet &packet, std::vector<int32_t> &ids);
  // The level's next unique network id, taken; -1 before the player is in
  // a level.
  static int32_t Take_Unique_Id(Server_Player &player);
};
