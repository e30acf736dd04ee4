/*
 * Passes the command line to Run_Tool_Command as "qvgen" and returns its result.
 */
#include "tools/command/Tool_Command.h"

int main(int argc, char **argv) { return Run_Tool_Command("qvgen", argc, argv); }
