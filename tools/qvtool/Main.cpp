#include <cstdio>
#include <string>

#include "frontend/Installed_World.h"
#include "tools/command/Tool_Command.h"
#include "tools/qvtool/Qvtool_World.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"

// Every subcommand runs the world the game runs, without a window: its
// models load through the engine's caches and are never drawn, unless the
// subcommand gives them a display of its own.
int main(int argc, char **argv) {
  Installed_World world(Engine_options::Instance().enable_high_quality_animations_v2.Get() != 0);
  if (const std::string missing = world.Missing(); !missing.empty()) {
    std::fprintf(stderr, "qvtool: the world cannot run: the service \"%s\" is not installed\n", missing.c_str());
    return 1;
  }
  Set_Qvtool_World(&world);
  const int status = Run_Tool_Command("qvtool", argc, argv);
  Set_Qvtool_World(nullptr);
  return status;
}
