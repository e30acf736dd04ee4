#include "Build_Version.h"

#include <cstdio>
#include <cstring>

namespace {

void Print_Version() {
  std::printf("%s %s (build %d)\n", QV_PRODUCT_NAME, QV_VERSION_STRING, QV_BUILD_NUMBER);
}

void Print_Usage() {
  std::printf("usage: quellvane [--version] [--help]\n");
}

}  // namespace

int main(int argc, char **argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      Print_Version();
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0) {
      Print_Usage();
      return 0;
    }
    std::fprintf(stderr, "quellvane: unknown option '%s'\n", argv[i]);
    Print_Usage();
    return 2;
  }
  Print_Version();
  std::printf("The game itself is not playable yet; see README.md for what works so far.\n");
  return 0;
}
