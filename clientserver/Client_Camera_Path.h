#pragma once

#include "core/Vec2.h"
#include "core/Vec3.h"

#include <cstdint>
#include <string>
#include <vector>

// A camera flight the server sent this client: the keys worked out for the
// local player, and how the path plays.
struct Client_Camera_Path {
  struct Key {
    Vec3<float> position;
    // Pitch and heading.
    Vec2<float> direction;
    // From the path's start.
    float seconds;
  };

  // How the flight is timed.
  enum Play_Mode : int32_t {
    GAME_CLOCK = 0,
    APPLICATION_CLOCK = 1,
    // A flight a script begins: the game clock.
    SCRIPTED = 2,
  };

  int32_t pathId = -1;
  // Lower-cased, as a saved game names the path.
  std::string name;
  // The first key is where the camera stands when the flight begins.
  bool startAtCurrent = false;
  bool loop = false;
  // Milliseconds into the flight at which it begins.
  int32_t startOffset = 0;
  int32_t playMode = SCRIPTED;
  std::vector<Key> keys;
};
