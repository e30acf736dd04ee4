#include "gameset/behaviour/Behaviour_Kinds.h"
#include "tools/command/Tool_Command.h"

int main(int argc, char **argv) {
  Add_Behaviour_Kinds();
  return Run_Tool_Command("qvtool", argc, argv);
}
