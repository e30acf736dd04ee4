/*
 * Checks at load time that a level file named by a script can be opened, and passes restart
 * requests on to the application. The constructor builds the path and tests it. Restart calls
 * whatever function Install_Restarter stored last, and returns false if there is none.
 */
#include "gameset/Level_Unlock_Blueprint.h"

#include "core/Diagnostic_Trace.h"
#include "core/File.h"
#include "core/Game_file_manager.h"
#include "core/Printable_Text.h"
#include "core/Text_Encoding.h"
#include "core/Text_File_Parser.h"

namespace {

Level_Unlock_Blueprint::Restarter &Installed_Restarter() {
  // Constructed on first use, so it exists even if a restarter is installed during static
  // initialization.
  static Level_Unlock_Blueprint::Restarter restarter;
  return restarter;
}

}  // namespace

void Level_Unlock_Blueprint::Install_Restarter(Restarter restarter) { Installed_Restarter() = std::move(restarter); }

Level_Unlock_Blueprint::Level_Unlock_Blueprint(Text_File_Parser &parser, const bool bootsLevel)
    : bootsLevel(bootsLevel) {
  parser.Read_Quoted_Wide_String(levelFile, CONSUME);
  levelPath = L"Save_Games\\" + levelFile;
  Game_file_manager *const files = Game_file_manager::Get();
  File *const file = files != nullptr ? files->Open(levelPath, false, true, false, false, false) : nullptr;
  if (file == nullptr) {
    OK = false;
    return;
  }
  // Opening served only as the test of existence; the file's contents are not read here.
  file->Release();
}

bool Level_Unlock_Blueprint::Restart(const std::wstring &path) {
  const Restarter &restarter = Installed_Restarter();
  if (!restarter) {
    Diagnostic_Trace("Level \"%s\" not started: no application runs the game\n", Printable_Utf8(path).c_str());
    return false;
  }
  return restarter(path);
}
