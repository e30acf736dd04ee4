/*
 * Passes the current level the first found object; further finds are ignored, and without a level
 * nothing happens.
 */
#include "behaviour/Register_Victor_Blueprint.h"

#include "players/Current_Server_Level.h"
#include "players/Server_Level.h"

void Register_Victor_Blueprint::Execute(Server_Side_Object *const context) {
  const Server_Finder_Result_List found = Find(context);
  Server_Level *const level = Current_Server_Level();
  if (!found.empty() && level != nullptr) {
    level->Register_Victor(found.front());
  }
}
