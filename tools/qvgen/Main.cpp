#include "tools/qvgen/Qvgen_Command.h"

#include <cstdio>
#include <cstring>

namespace {

std::vector<Qvgen_Command> &Registry() {
  static std::vector<Qvgen_Command> commands;
  return commands;
}

void Print_Usage() {
  std::fprintf(stderr, "usage: qvgen COMMAND [ARGUMENTS]\ncommands:\n");
  for (const Qvgen_Command &command : Registry()) {
    std::fprintf(stderr, "  %s\n", command.usage);
  }
}

}  // namespace

Qvgen_Command_Registration::Qvgen_Command_Registration(const char *name, const char *usage,
                                                       const Qvgen_Command_Function run) {
  Registry().push_back({name, usage, run});
}

const std::vector<Qvgen_Command> &Qvgen_Commands() { return Registry(); }

int main(int argc, char **argv) {
  if (argc < 2) {
    Print_Usage();
    return 2;
  }
  const std::vector<std::string> arguments(argv + 2, argv + argc);
  for (const Qvgen_Command &command : Registry()) {
    if (std::strcmp(command.name, argv[1]) == 0) {
      return command.run(arguments);
    }
  }
  std::fprintf(stderr, "qvgen: unknown command '%s'\n", argv[1]);
  Print_Usage();
  return 2;
}
