#pragma once

#include <cstdint>

// What the host chose in the server lobby for the next network game; the
// host's start gives every player of the level these amounts.
struct Multiplayer_Game_Settings {
  int32_t startingFood = 400;
  int32_t startingWood = 400;
  int32_t startingGold = 200;
  int32_t maximumUnits = 200;
  // 1: a player whose manor is destroyed loses.
  uint8_t manorVictory = 1;

  // The process's one record.
  static Multiplayer_Game_Settings &Current();
};
