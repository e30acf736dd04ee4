#pragma once

#include <cstdint>
#include <optional>

class Client_Player;
class Network_Packet;

// The messages through which the server drives what a player's machine
// shows: the camera, the game interface, its window buttons, and the
// windows, clips and paths of scripts. Each is read whole, whether or not
// this machine can show it, so that the frame it came in goes on.
struct Player_Interface_Messages {
  static constexpr uint8_t OPEN_CLIP = 122;
  static constexpr uint8_t OPEN_TEXT_WINDOW = 126;
  static constexpr uint8_t SET_ACTIVE_OBJECTIVES = 134;
  static constexpr uint8_t OBJECTIVES_MAP_GRAPHIC = 135;
  static constexpr uint8_t HIDE_OBJECTIVES_ENTRY = 136;
  static constexpr uint8_t SHOW_OBJECTIVES_ENTRY = 137;
  static constexpr uint8_t SHOW_OBJECTIVES_ENTRY_INACTIVE = 138;
  static constexpr uint8_t INDICATE_OBJECTIVES_POSITION = 139;
  static constexpr uint8_t STOP_INDICATING_OBJECTIVES = 140;
  static constexpr uint8_t TRACK_OBJECTIVES_OBJECT = 141;
  static constexpr uint8_t STORE_CAMERA = 153;
  static constexpr uint8_t DISABLE_GAME_INTERFACE = 156;
  static constexpr uint8_t ENABLE_GAME_INTERFACE = 157;
  static constexpr uint8_t PLAY_CAMERA_PATH = 159;
  static constexpr uint8_t INTERPOLATE_CAMERA = 161;
  static constexpr uint8_t INTERPOLATE_CAMERA_TO_STORED = 162;
  static constexpr uint8_t PLACE_CAMERA = 163;
  static constexpr uint8_t PLACE_CAMERA_AT_STORED = 164;
  static constexpr uint8_t STOP_CAMERA_PATH = 166;
  static constexpr uint8_t SKIP_CAMERA_PATH = 167;
  static constexpr uint8_t CLOSE_TEXT_WINDOW = 168;
  static constexpr uint8_t ENABLE_DIPLOMACY_BUTTON = 177;
  static constexpr uint8_t DISABLE_TRIBUTES_BUTTON = 182;
  static constexpr uint8_t EXIT_TO_MAIN_MENU = 194;
  static constexpr uint8_t PLAY_SOUND_AT = 202;
  static constexpr uint8_t DISPLAY_LOAD_GAME_MENU = 227;

  // Marker positions of one objectives list, and the ids of one tracking
  // message: more than any message can carry is no message.
  static constexpr int32_t MAX_LISTED = 4096;

  // Nothing for a type of another family; else whether the message read
  // whole.
  static std::optional<bool> Read(Client_Player &player, uint8_t type, Network_Packet &packet);
};
