#include "frontend/World_Seams.h"

#include "ai/AI_Controller.h"
#include "ai/AI_Kinds.h"
#include "behaviour/Behaviour_Kinds.h"
#include "objects/Object_Task_Kinds.h"
#include "orders/Region_Maps.h"
#include "players/Game_World_Making.h"

void Install_World_Seams() {
  AI_Controller::Install();
  Game_World_Making::Install();
  // The computer player's kinds come before the behaviour's, so that a name
  // both know is looked up as it always was.
  Add_AI_Kinds();
  Add_Behaviour_Kinds();
  Install_Region_Maps();
  Add_Object_Task_Kinds();
}
