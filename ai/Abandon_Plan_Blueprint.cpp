#include "ai/Abandon_Plan_Blueprint.h"

#include "ai/AI_Controller.h"
#include "clientserver/Server_Side_Object.h"
#include "players/Server_Player.h"

void Abandon_Plan_Blueprint::Act(Server_Side_Object &object) const {
  void *part = nullptr;
  if (!object.Query_Interface(Server_Side_Object::SERVER_PLAYER_ID, &part)) {
    return;
  }
  if (AI_Controller *const controller = static_cast<Server_Player *>(part)->Get_AI_Controller()) {
    controller->Abandon_Plan();
  }
}
