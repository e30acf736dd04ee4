/*
 * Resolves the current level afresh on each call, in two steps: a query that it is a server level,
 * then a cast to Movable_Level.
 */
#include "orders/Movable_Level.h"

#include "clientserver/Server_Side_Object.h"
#include "core/Cached_Dynamic_Cast.h"
#include "gameset/Finder_Role_Sources.h"

Movable_Level *Movable_Level::Current() {
  Server_Side_Object *const level = Finder_Role_Sources::Current().Current_Server_Level();
  void *part = nullptr;
  // Only the query's yes or no counts: part is never read, and the pointer returned comes from the
  // cast.
  if (level == nullptr || !level->Query_Interface(Server_Side_Object::SERVER_LEVEL_ID, &part)) {
    return nullptr;
  }
  // Asked for every spot a destination search tries.
  return Cached_Dynamic_Cast<Movable_Level>(level);
}
