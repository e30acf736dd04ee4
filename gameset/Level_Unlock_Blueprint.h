#pragma once

#include "gameset/Action_Blueprint.h"

#include <functional>
#include <string>

class Text_File_Parser;

// BOOT_LEVEL and UNLOCK_LEVEL "level file": file the level among the
// unlocked levels of the current profile's campaign. A level that is not
// under "Save_Games" makes the line invalid while the set loads. The two
// actions, which reach the profiles and the players, are made above the
// game set; a game text window's restart button reads here which level its
// BOOT_LEVEL starts.
class Level_Unlock_Blueprint : public Action_Blueprint {
 public:
  // Ends the running game and starts the level file once it has ended;
  // false when a restart is already pending.
  using Restarter = std::function<bool(const std::wstring &levelPath)>;
  // The application installs how a game restarts (empty: none); tools
  // running scripts have no application, and a restart is only warned of.
  static void Install_Restarter(Restarter restarter);

  const std::wstring &Get_Level_Path() const { return levelPath; }
  // True for BOOT_LEVEL, which starts the level after unlocking it.
  bool Boots_Level() const { return bootsLevel; }

 protected:
  Level_Unlock_Blueprint(Text_File_Parser &parser, bool bootsLevel);
  const std::wstring &Get_Level_File() const { return levelFile; }
  static bool Restart(const std::wstring &path);

 private:
  // "Save_Games\" and the name.
  std::wstring levelPath;
  std::wstring levelFile;
  bool bootsLevel;
};
