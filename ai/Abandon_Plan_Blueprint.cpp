/*
 * Turns the action on one found object into Abandon_Plan on its computer player, if there is one.
 */
#include "ai/Abandon_Plan_Blueprint.h"

#include "ai/AI_Controller.h"
#include "ai/Flow_Context.h"
#include "clientserver/Server_Side_Object.h"

void Abandon_Plan_Blueprint::Act(Server_Side_Object &object) const {
  if (AI_Controller *const controller = AI_Controller_Of(object)) {
    controller->Abandon_Plan();
  }
}
