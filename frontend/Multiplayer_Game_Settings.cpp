/*
 * Hands every caller the same settings record, built on first use.
 */
#include "frontend/Multiplayer_Game_Settings.h"

Multiplayer_Game_Settings &Multiplayer_Game_Settings::Current() {
  static Multiplayer_Game_Settings settings;
  return settings;
}
