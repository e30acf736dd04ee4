#pragma once

#include <string>
#include <vector>

// One sub-command of a command-line tool. A command's file defines a static
// Tool_Command_Registration; Run_Tool_Command finds it by name. Each tool
// executable has its own registry, filled by the commands linked into it.
using Tool_Command_Function = int (*)(const std::vector<std::string> &arguments);

struct Tool_Command {
  const char *name;
  const char *usage;
  Tool_Command_Function run;
};

class Tool_Command_Registration {
 public:
  Tool_Command_Registration(const char *name, const char *usage, Tool_Command_Function run);
};

// Runs the command named by argv[1] with the arguments after it; prints the
// usage of every command and returns 2 when there is none or it is unknown.
int Run_Tool_Command(const char *program, int argc, char **argv);
