/*
 * Both actions first file the level in the current user profile. Boot_Level_Blueprint then
 * restarts into that level, while Unlock_Level_Blueprint sends the players their user state.
 * Neither looks at what Unlock returns, so without a current profile a trace is written and the
 * second step still follows.
 */
#include "behaviour/Boot_Level_Blueprint.h"

#include "core/Diagnostic_Trace.h"
#include "core/Text_Encoding.h"
#include "players/CUserProfileManager.h"
#include "players/Current_Server_Level.h"
#include "players/Server_Level.h"
#include "players/Server_Player.h"
#include "players/User_Profile.h"

namespace {

// Files the level with the current profile; false without one.
bool Unlock(const std::wstring &levelFile) {
  CUserProfileManager *const profiles = CUserProfileManager::GetInstance();
  User_Profile *const profile = profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
  if (profile == nullptr) {
    Diagnostic_Trace("Level \"%s\" not unlocked: no user profile is current\n", Wide_To_Utf8(levelFile).c_str());
    return false;
  }
  profile->Unlock_Level(levelFile);
  return true;
}

}  // namespace

void Boot_Level_Blueprint::Execute(Server_Side_Object *) {
  Unlock(Get_Level_File());
  // The profile is given the level's file, the restart its path; the two are not interchangeable.
  Restart(Get_Level_Path());
}

void Unlock_Level_Blueprint::Execute(Server_Side_Object *) {
  Unlock(Get_Level_File());
  if (Server_Level *const level = Current_Server_Level()) {
    for (Server_Player *const player : level->Players()) {
      player->Send_User_State();
    }
  }
}
