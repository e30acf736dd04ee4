#pragma once

#include "gameset/Level_Unlock_Blueprint.h"

// BOOT_LEVEL: unlocks the level, then the game ends and that level starts.
class Boot_Level_Blueprint : public Level_Unlock_Blueprint {
 public:
  explicit Boot_Level_Blueprint(Text_File_Parser &parser) : Level_Unlock_Blueprint(parser, true) {}
  void Execute(Server_Side_Object *context) override;
};

// UNLOCK_LEVEL: unlocks the level and sends every player of the level its
// user state, so that each client learns of it.
class Unlock_Level_Blueprint : public Level_Unlock_Blueprint {
 public:
  explicit Unlock_Level_Blueprint(Text_File_Parser &parser) : Level_Unlock_Blueprint(parser, false) {}
  void Execute(Server_Side_Object *context) override;
};
