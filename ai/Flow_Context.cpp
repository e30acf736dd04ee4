/*
 * Finds the player, settlement and controllers behind a server object, giving null where a step
 * fails.
 */
#include "ai/Flow_Context.h"

#include "ai/AI_Controller.h"
#include "ai/Settlement_Controller.h"
#include "players/Server_Player.h"
#include "players/Server_Settlement.h"

Server_Player *Player_Of(Server_Side_Object &context) {
  void *part = nullptr;
  // The part comes back as an untyped pointer, so the interface id and the cast must name the same
  // class.
  return context.Query_Interface(Server_Side_Object::SERVER_PLAYER_ID, &part) ? static_cast<Server_Player *>(part)
                                                                               : nullptr;
}

Server_Settlement *Settlement_Of(Server_Side_Object &object) {
  void *part = nullptr;
  return object.Query_Interface(Server_Settlement::SERVER_SETTLEMENT_ID, &part)
             ? static_cast<Server_Settlement *>(part)
             : nullptr;
}

AI_Controller *AI_Controller_Of(Server_Side_Object &context) {
  Server_Player *const player = Player_Of(context);
  // The cast also gives null for a player without a controller or with one of another kind.
  return player == nullptr ? nullptr : dynamic_cast<AI_Controller *>(player->Get_AI_Controller());
}

Settlement_Controller *Settlement_Controller_Of(Server_Settlement &settlement) {
  return dynamic_cast<Settlement_Controller *>(settlement.Get_Settlement_Controller());
}
