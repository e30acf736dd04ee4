#include "ai/AI_Controller.h"
#include "gameset/behaviour/Behaviour_Kinds.h"
#include "orders/Region_Maps.h"
#include "tools/command/Tool_Command.h"

int main(int argc, char **argv) {
  AI_Controller::Install();
  Add_Behaviour_Kinds();
  Install_Region_Maps();
  return Run_Tool_Command("qvtool", argc, argv);
}
