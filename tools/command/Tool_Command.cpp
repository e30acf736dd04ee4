/*
 * Keeps the commands of a tool in one list and runs the one that the first argument names.
 * Registration objects fill the list while statics are initialised, before main can call
 * Run_Tool_Command.
 */
#include "tools/command/Tool_Command.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The list is made on the first call, so registrations in different files may run in any order.
std::vector<Tool_Command> &Registry() {
  static std::vector<Tool_Command> commands;
  return commands;
}

void Print_Usage(const char *program) {
  std::fprintf(stderr, "usage: %s COMMAND [ARGUMENTS]\ncommands:\n", program);
  // A sorted copy, since the order of registration can change with linking.
  std::vector<Tool_Command> sorted = Registry();
  std::sort(sorted.begin(), sorted.end(),
            [](const Tool_Command &a, const Tool_Command &b) { return std::strcmp(a.name, b.name) < 0; });
  for (const Tool_Command &command : sorted) {
    std::fprintf(stderr, "  %s\n", command.usage);
  }
}

}  // namespace

Tool_Command_Registration::Tool_Command_Registration(const char *name, const char *usage,
                                                     const Tool_Command_Function run) {
  Registry().push_back({name, usage, run});
}

int Run_Tool_Command(const char *const program, const int argc, char **const argv) {
  if (argc < 2) {
    Print_Usage(program);
    return 2;
  }
  const std::vector<std::string> arguments(argv + 2, argv + argc);
  // If two commands share a name, the one registered first runs.
  for (const Tool_Command &command : Registry()) {
    if (std::strcmp(command.name, argv[1]) == 0) {
      return command.run(arguments);
    }
  }
  std::fprintf(stderr, "%s: unknown command '%s'\n", program, argv[1]);
  Print_Usage(program);
  return 2;
}
