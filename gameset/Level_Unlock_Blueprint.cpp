#include "gameset/Level_Unlock_Blueprint.h"

#include "core/Diagnostic_Trace.h"
#include "core/File.h"
#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"
#include "core/Text_File_Parser.h"
#include "gameset/Current_Server_Level.h"
#include "players/CUserProfileManager.h"
#include "players/Server_Level.h"
#include "players/Server_Player.h"
#include "players/User_Profile.h"

namespace {

Level_Unlock_Blueprint::Restarter &Installed_Restarter() {
  static Level_Unlock_Blueprint::Restarter restarter;
  return restarter;
}

}  // namespace

void Level_Unlock_Blueprint::Install_Restarter(Restarter restarter) { Installed_Restarter() = std::move(restarter); }

Level_Unlock_Blueprint::Level_Unlock_Blueprint(Text_File_Parser &parser) {
  parser.Read_Quoted_Wide_String(levelFile, CONSUME);
  levelPath = L"Save_Games\\" + levelFile;
  Game_file_manager *const files = Game_file_manager::Get();
  File *const file = files != nullptr ? files->Open(levelPath, false, true, false, false, false) : nullptr;
  if (file == nullptr) {
    OK = false;
    return;
  }
  file->Release();
}

bool Level_Unlock_Blueprint::Unlock() const {
  CUserProfileManager *const profiles = CUserProfileManager::GetInstance();
  User_Profile *const profile = profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
  if (profile == nullptr) {
    Diagnostic_Trace("Level \"%s\" not unlocked: no user profile is current\n", Wide_To_Utf8(levelFile).c_str());
    return false;
  }
  profile->Unlock_Level(levelFile);
  return true;
}

bool Level_Unlock_Blueprint::Restart(const std::wstring &path) {
  const Restarter &restarter = Installed_Restarter();
  if (!restarter) {
    Diagnostic_Trace("Level \"%s\" not started: no application runs the game\n", Wide_To_Utf8(path).c_str());
    return false;
  }
  return restarter(path);
}

void Boot_Level_Blueprint::Execute(Server_Side_Object *) {
  Unlock();
  Restart(Get_Level_Path());
}

void Unlock_Level_Blueprint::Execute(Server_Side_Object *) {
  Unlock();
  if (Server_Level *const level = Current_Server_Level()) {
    for (Server_Player *const player : level->Players()) {
      player->Send_User_State();
    }
  }
}
