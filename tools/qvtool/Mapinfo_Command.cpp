/*
 * Loads one scenario through the game's loader, builds its landscape and prints the map's totals,
 * then a line for each tile asked for. The scenario is shared, so it is held while the printing
 * reads its data and released afterwards. The box log handed to the loader gathers what the load
 * would have shown, and at the end it decides between status 0 and 2.
 */
#include "terrain/Landscape.h"
#include "terrain/Map_Box_Log.h"
#include "terrain/pm_scenario.h"
#include "tools/qvtool/Qvtool_Command.h"
#include "tools/qvtool/Qvtool_Data_Option.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Signed, so that a negative coordinate can be given and is answered by the tile lookup instead of
// by the parser.
struct Tile_Request {
  int32_t x;
  int32_t z;
};

// The whole text has to be one decimal number that fits: "12a", "+3" and an empty text are
// refused, "-3" is taken.
bool Mapinfo_Parse_Int(const std::string &text, int32_t &value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// SCENARIO [--tile X Z]...
bool Mapinfo_Parse_Arguments(const std::vector<std::string> &rest, std::string &scenario,
                             std::vector<Tile_Request> &tiles) {
  for (size_t i = 0; i < rest.size(); i++) {
    if (rest[i] == "--tile") {
      Tile_Request tile{};
      if (i + 2 >= rest.size() || !Mapinfo_Parse_Int(rest[i + 1], tile.x) || !Mapinfo_Parse_Int(rest[i + 2], tile.z)) {
        // Both numbers must follow the option, so with --tile at index 1 there have to be at least
        // four arguments.
        return false;
      }
      tiles.push_back(tile);
      // Steps over the two numbers; the loop's own increment then passes the last of them.
      i += 2;
    } else if (scenario.empty()) {
      scenario = rest[i];
    } else {
      return false;
    }
  }
  return !scenario.empty();
}

// Visits each tile once. The water count comes from the tile's lake entry and the classes from
// Classify_Tile, so the two are independent tallies. The class is used directly as an index and
// has to stay within 0 to 3.
void Print_Summary(const Landscape &landscape) {
  int32_t lakeTiles = 0;
  int32_t classes[4] = {};
  for (uint32_t z = 0; z < landscape.Height(); z++) {
    for (uint32_t x = 0; x < landscape.Width(); x++) {
      lakeTiles += Lake_Map::Entry_Has_Water(landscape.Lakes().Get_Tile_Entry(x, z)) ? 1 : 0;
      classes[landscape.Lakes().Classify_Tile(x, z)]++;
    }
  }
  std::printf("width: %u\nheight: %u\nedge: %u\n", landscape.Width(), landscape.Height(), landscape.Edge());
  std::printf("lowest: %g\nhighest: %g\n", static_cast<double>(landscape.Lowest()),
              static_cast<double>(landscape.Highest()));
  std::printf("lake tiles: %d\nshallow: %d\ndeep: %d\ndry: %d\n", lakeTiles, classes[Lake_Map::SHALLOW],
              classes[Lake_Map::DEEP], classes[Lake_Map::DRY]);
  // A landscape may have no texture set; it then counts as having no materials.
  const Terrain_texture_set *const textures = landscape.Texture_Set();
  std::printf("materials: %zu\n", textures != nullptr ? textures->Material_Count() : 0);
}

bool Print_Tile(const pm_scenario &scenario, const Landscape &landscape, const Tile_Request &tile) {
  const Terrain_Tile_Record *const record = scenario.Data().terrain->Get_Tile(tile.x, tile.z);
  if (record == nullptr) {
    std::fprintf(stderr, "qvtool mapinfo: tile %d %d is off the map\n", tile.x, tile.z);
    return false;
  }
  const std::string *const group = scenario.Texture_Database().Group_Name(record->groupIndex);
  // Converted only after the lookup has found a record, since a negative value would turn into a
  // huge unsigned one.
  const uint32_t x = static_cast<uint32_t>(tile.x);
  const uint32_t z = static_cast<uint32_t>(tile.z);
  std::printf("tile %d %d: group %s, texture %d, material %u, class %d\n", tile.x, tile.z,
              group != nullptr ? group->c_str() : "", record->textureId, landscape.Tile_Material(x, z),
              static_cast<int32_t>(landscape.Lakes().Classify_Tile(x, z)));
  return true;
}

// Exit status: 0 a clean load, 1 a failed one, 2 a load that showed boxes.
int Run_Mapinfo(const std::vector<std::string> &arguments) {
  Qvtool_Data_Option option;
  std::string name;
  std::vector<Tile_Request> tiles;
  // The data option is taken out first, and what remains in option.rest is parsed here. A wrong
  // command line gives 1, as 2 is kept for a load that showed boxes.
  if (!Take_Data_Option(arguments, option) || !Mapinfo_Parse_Arguments(option.rest, name, tiles)) {
    std::fprintf(stderr, "usage: qvtool mapinfo [--data DIR] SCENARIO [--tile X Z]...\n");
    return 1;
  }
  if (!Mount_Data_Option(option, "qvtool mapinfo")) {
    return 1;
  }
  Map_Box_Log boxes;
  Scenario_Load_Context context;
  context.boxes = &boxes;
  pm_scenario &scenario = pm_scenario::Load_Or_Share(name, context);
  Landscape landscape;
  // The landscape is built only when the scenario has loaded, as the second test is skipped
  // otherwise.
  if (!scenario.Is_Loaded() || !scenario.Build_Landscape(landscape, 1, false)) {
    return 1;
  }
  Print_Summary(landscape);
  // The first tile off the map ends the run with status 1; the summary and the tiles before it are
  // already printed.
  for (const Tile_Request &tile : tiles) {
    if (!Print_Tile(scenario, landscape, tile)) {
      return 1;
    }
  }
  scenario.Release();
  return boxes.Any_Shown() ? 2 : 0;
}

const Qvtool_Command_Registration mapinfoRegistration("mapinfo", "mapinfo [--data DIR] SCENARIO [--tile X Z]...",
                                                      Run_Mapinfo);

}  // namespace
