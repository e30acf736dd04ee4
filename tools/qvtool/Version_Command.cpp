/*
 * Registers a command that prints the product name, version and build number, ignoring its
 * arguments, and returns 0.
 */
#include "Build_Version.h"
#include "tools/qvtool/Qvtool_Command.h"

#include <cstdio>

namespace {

int Run_Version(const std::vector<std::string> &) {
  std::printf("%s %s (build %d)\n", QV_PRODUCT_NAME, QV_VERSION_STRING, QV_BUILD_NUMBER);
  return 0;
}

const Qvtool_Command_Registration versionRegistration("version", "version", Run_Version);

}  // namespace
