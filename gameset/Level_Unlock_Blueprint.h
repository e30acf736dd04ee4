#pragma once

#include "gameset/Action_Blueprint.h"

#include <functional>
#include <string>

class Text_File_Parser;

// BOOT_LEVEL and UNLOCK_LEVEL "level file": file the level among the
// unlocked levels of the current profile's campaign. A level that is not
// under "Save_Games" makes the line invalid while the set loads.
class Level_Unlock_Blueprint : public Action_Blueprint {
 public:
  // Ends the running game and starts the level file once it has ended;
  // false when a restart is already pending.
  using Restarter = std::function<bool(const std::wstring &levelPath)>;
  // The application installs how a game restarts (empty: none); tools
  // running scripts have no application, and a restart is only warned of.
  static void Install_Restarter(Restarter restarter);

  const std::wstring &Get_Level_Path() const { return levelPath; }

 protected:
  explicit Level_Unlock_Blueprint(Text_File_Parser &parser);
  // Files the level with the current profile; false without one.
  bool Unlock() const;
  static bool Restart(const std::wstring &path);

 private:
  // "Save_Games\" and the name.
  std::wstring levelPath;
  std::wstring levelFile;
};

// BOOT_LEVEL: unlocks the level, then the game ends and that level starts.
class Boot_Level_Blueprint : public Level_Unlock_Blueprint {
 public:
  explicit Boot_Level_Blueprint(Text_File_Parser &parser) : Level_Unlock_Blueprint(parser) {}
  void Execute(Server_Side_Object *context) override;
};

// UNLOCK_LEVEL: unlocks the level and sends every player of the level its
// user state, so that each client learns of it.
class Unlock_Level_Blueprint : public Level_Unlock_Blueprint {
 public:
  explicit Unlock_Level_Blueprint(Text_File_Parser &parser) : Level_Unlock_Blueprint(parser) {}
  void Execute(Server_Side_Object *context) override;
};
