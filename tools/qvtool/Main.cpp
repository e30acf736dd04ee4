#include "ai/AI_Controller.h"
#include "ai/AI_Kinds.h"
#include "gameset/behaviour/Behaviour_Kinds.h"
#include "objects/Object_Task_Kinds.h"
#include "orders/Region_Maps.h"
#include "players/Game_World_Making.h"
#include "tools/command/Tool_Command.h"

int main(int argc, char **argv) {
  AI_Controller::Install();
  Game_World_Making::Install();
  Add_AI_Kinds();
  Add_Behaviour_Kinds();
  Install_Region_Maps();
  Add_Object_Task_Kinds();
  return Run_Tool_Command("qvtool", argc, argv);
}
