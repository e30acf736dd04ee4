/*
 * Marks a found player as out of the game; the cast is valid only after the interface query
 * succeeds.
 */
#include "behaviour/Remove_Multiplayer_Player_Blueprint.h"

#include "clientserver/Server_Side_Object.h"
#include "players/Server_Player.h"

void Remove_Multiplayer_Player_Blueprint::Act(Server_Side_Object &object) const {
  void *part = nullptr;
  if (object.Query_Interface(Server_Side_Object::SERVER_PLAYER_ID, &part)) {
    static_cast<Server_Player *>(part)->Mark_Out_Of_Game();
  }
}
