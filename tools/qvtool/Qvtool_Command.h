#pragma once

#include <string>
#include <vector>

// One sub-command of qvtool. A command's file defines a static
// Qvtool_Command_Registration; main() finds it by name.
using Qvtool_Command_Function = int (*)(const std::vector<std::string> &arguments);

struct Qvtool_Command {
  const char *name;
  const char *usage;
  Qvtool_Command_Function run;
};

class Qvtool_Command_Registration {
 public:
  Qvtool_Command_Registration(const char *name, const char *usage, Qvtool_Command_Function run);
};

const std::vector<Qvtool_Command> &Qvtool_Commands();
