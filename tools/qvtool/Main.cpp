#include "ai/AI_Controller.h"
#include "tools/command/Tool_Command.h"

int main(int argc, char **argv) {
  AI_Controller::Install();
  return Run_Tool_Command("qvtool", argc, argv);
}
