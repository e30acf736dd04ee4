#include "frontend/World_Seams.h"
#include "tools/command/Tool_Command.h"

int main(int argc, char **argv) {
  Install_World_Seams();
  return Run_Tool_Command("qvtool", argc, argv);
}
