/*
 * Asks the finders' current level object for its server level part, giving null when either the
 * object or the part is absent.
 */
#include "players/Current_Server_Level.h"

#include "gameset/Finder_Role_Sources.h"
#include "players/Server_Level.h"

Server_Level *Current_Server_Level() {
  Server_Side_Object *const level = Finder_Role_Sources::Current().Current_Server_Level();
  void *part = nullptr;
  if (level == nullptr || !level->Query_Interface(Server_Side_Object::SERVER_LEVEL_ID, &part)) {
    return nullptr;
  }
  return static_cast<Server_Level *>(part);
}
