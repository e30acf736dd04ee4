#pragma once

#include <string>
#include <vector>

// One sub-command of qvgen. A command's file defines a static
// Qvgen_Command_Registration; main() finds it by name.
using Qvgen_Command_Function = int (*)(const std::vector<std::string> &arguments);

struct Qvgen_Command {
  const char *name;
  const char *usage;
  Qvgen_Command_Function run;
};

class Qvgen_Command_Registration {
 public:
  Qvgen_Command_Registration(const char *name, const char *usage, Qvgen_Command_Function run);
};

const std::vector<Qvgen_Command> &Qvgen_Commands();
