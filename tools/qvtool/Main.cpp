#include "ai/AI_Kinds.h"
#include "tools/command/Tool_Command.h"

int main(int argc, char **argv) {
  Add_AI_Kinds();
  return Run_Tool_Command("qvtool", argc, argv);
}
