#include "tools/qvtool/Qvtool_Command.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

std::vector<Qvtool_Command> &Registry() {
  static std::vector<Qvtool_Command> commands;
  return commands;
}

void Print_Usage() {
  std::fprintf(stderr, "usage: qvtool COMMAND [ARGUMENTS]\ncommands:\n");
  std::vector<Qvtool_Command> sorted = Registry();
  std::sort(sorted.begin(), sorted.end(),
            [](const Qvtool_Command &a, const Qvtool_Command &b) { return std::strcmp(a.name, b.name) < 0; });
  for (const Qvtool_Command &command : sorted) {
    std::fprintf(stderr, "  %s\n", command.usage);
  }
}

}  // namespace

Qvtool_Command_Registration::Qvtool_Command_Registration(const char *name, const char *usage,
                                                         const Qvtool_Command_Function run) {
  Registry().push_back({name, usage, run});
}

const std::vector<Qvtool_Command> &Qvtool_Commands() { return Registry(); }

int main(int argc, char **argv) {
  if (argc < 2) {
    Print_Usage();
    return 2;
  }
  const std::vector<std::string> arguments(argv + 2, argv + argc);
  for (const Qvtool_Command &command : Registry()) {
    if (std::strcmp(command.name, argv[1]) == 0) {
      return command.run(arguments);
    }
  }
  std::fprintf(stderr, "qvtool: unknown command '%s'\n", argv[1]);
  Print_Usage();
  return 2;
}
