#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <string>

// A window of text that a level shows the player.
class CGameTextWindowBlueprint : public Named_Blueprint {
 public:
  explicit CGameTextWindowBlueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  // "Save_Games\\" and the level that a window's boot-level action names;
  // the server level sends it to the clients. Emptied by every new game set.
  static inline std::wstring Boot_Level_Path;

  static inline Named_Blueprint_Mapper<CGameTextWindowBlueprint> Registry;
};
