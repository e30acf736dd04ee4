/*
 * Turns a small text drawing into a landscape and drives the server's path search across it,
 * printing each stage. Run_Path checks the command line and the drawing, loads the game set and
 * hands over to Probe. Probe fills shared instances (the current landscape, two region maps, the
 * request queue), submits a route for a probe walker and runs the queue until the walker's
 * callback has stored a result. The one route object carries the request in and the tiles, corners
 * and destination out. The shared instances must let go of Probe's local objects before it
 * returns.
 */
#include "core/Angle_Constants.h"
#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Terrain_Blueprint.h"
#include "orders/Movable_Route.h"
#include "orders/Passable_Region_Map.h"
#include "orders/Path_Request_Queue.h"
#include "orders/Server_Movable.h"
#include "orders/Smooth_Path.h"
#include "orders/Terrain_Region_Map.h"
#include "orders/Tile_Region.h"
#include "terrain/Server_Landscape.h"
#include "tools/qvtool/Qvtool_Command.h"
#include "tools/qvtool/Qvtool_Data_Option.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char *GAME_SET_ROOT = "Quellvane Game Set\\Demo.gsf";
constexpr const char *SYNOPSIS =
    "path [--data DIR] [--walker NAME] [--budget N] [--stop-in-range D] [--turn-radius R] MAPFILE";
// A search that has not ended after this many runs is stuck, not slow: even
// a budget of 0 lets every run do one node's work.
constexpr int32_t MAX_RUNS = 10000000;

struct Path_Options {
  std::string walker = "Peasant";
  int32_t budget = 60000;
  // Absent and 0 differ: with 0 the route still gets its in-range flags, with no value they are
  // left alone.
  std::optional<int32_t> stopInRange;
  float turnRadius = 0.0f;
  std::string mapFile;
};

// Takes the whole text or nothing: from_chars stops at the first character it cannot use, so "12x"
// fails on the end test, and a number too large for int32_t fails on the error. out may already be
// overwritten when false is returned.
bool Path_Parse_Int(const std::string &text, const int32_t lowest, int32_t &out) {
  const char *const end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && at == end && out >= lowest;
}

bool Parse_Radius(const std::string &text, float &out) {
  const char *const end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, out);
  // from_chars reads "inf" and "nan" as numbers, so the isfinite test has to turn them away.
  return error == std::errc() && at == end && std::isfinite(out) && out >= 0.0f;
}

bool Path_Parse_Options(const std::vector<std::string> &arguments, Path_Options &options) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string &argument = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (argument == "--walker" && hasValue) {
      options.walker = arguments[++i];
    } else if (argument == "--budget" && hasValue) {
      // A negative budget would end every run before any work.
      if (!Path_Parse_Int(arguments[++i], 0, options.budget)) {
        return false;
      }
    } else if (argument == "--stop-in-range" && hasValue) {
      int32_t distance = 0;
      if (!Path_Parse_Int(arguments[++i], 0, distance)) {
        return false;
      }
      options.stopInRange = distance;
    } else if (argument == "--turn-radius" && hasValue) {
      if (!Parse_Radius(arguments[++i], options.turnRadius)) {
        return false;
      }
    } else if (argument.starts_with("--") || !options.mapFile.empty()) {
      // An option that stands last has no value, misses its own branch and is refused here, along
      // with unknown options and a second map file.
      return false;
    } else {
      options.mapFile = argument;
    }
  }
  return !options.mapFile.empty();
}

// The map as drawn: one line per row, the top row first.
struct Drawn_Map {
  std::vector<std::string> lines;
  int32_t startColumn = -1;
  int32_t startRow = -1;
  int32_t goalColumn = -1;
  int32_t goalRow = -1;
};

bool Read_Map(const std::string &fileName, Drawn_Map &map) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "qvtool path: cannot open '%s'\n", fileName.c_str());
    return false;
  }
  std::string line;
  while (std::getline(file, line)) {
    // Binary mode leaves line ends as they are, so a map saved with CR LF loses the CR here on any
    // platform.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    map.lines.push_back(line);
  }
  if (map.lines.empty() || map.lines.front().empty()) {
    std::fprintf(stderr, "qvtool path: %s(1): the map has no tiles\n", fileName.c_str());
    return false;
  }
  const size_t columns = map.lines.front().size();
  const int32_t rows = static_cast<int32_t>(map.lines.size());
  int32_t starts = 0;
  int32_t goals = 0;
  for (int32_t index = 0; index < rows; ++index) {
    const std::string &text = map.lines[static_cast<size_t>(index)];
    const int32_t lineNumber = index + 1;
    // Probe_Landscape uses the first line's width for each row, so a shorter line would be read
    // past its end. An extra blank line at the end of the file is refused here too.
    if (text.size() != columns) {
      std::fprintf(stderr, "qvtool path: %s(%d): the line is %zu tiles long, the first %zu\n", fileName.c_str(),
                   lineNumber, text.size(), columns);
      return false;
    }
    for (size_t column = 0; column < columns; ++column) {
      const char mark = text[column];
      // Rows count up from the bottom line: in a map of 4 lines, index 1 is row 2.
      const int32_t row = rows - 1 - index;
      if (mark == 'S' || mark == 'G') {
        int32_t &count = mark == 'S' ? starts : goals;
        // A second mark is refused at once with its own line number, so the check after the loop
        // is left with missing marks.
        if (++count > 1) {
          std::fprintf(stderr, "qvtool path: %s(%d): a second '%c'\n", fileName.c_str(), lineNumber, mark);
          return false;
        }
        (mark == 'S' ? map.startColumn : map.goalColumn) = static_cast<int32_t>(column);
        (mark == 'S' ? map.startRow : map.goalRow) = row;
      } else if (mark != '.' && mark != ':' && mark != '#' && mark != '~') {
        std::fprintf(stderr, "qvtool path: %s(%d): '%c' is no map character\n", fileName.c_str(), lineNumber,
                     mark);
        return false;
      }
    }
  }
  if (starts != 1 || goals != 1) {
    std::fprintf(stderr, "qvtool path: %s(%d): the map needs one 'S' and one 'G'\n", fileName.c_str(), rows);
    return false;
  }
  return true;
}

// The drawn map laid flat as the server's landscape.
class Probe_Landscape : public Server_Landscape {
 public:
  struct Terrains {
    Terrain_Blueprint *grass = nullptr;
    Terrain_Blueprint *dirt = nullptr;
    Terrain_Blueprint *rock = nullptr;
    Terrain_Blueprint *water = nullptr;
    Terrain_Blueprint *shallowWater = nullptr;
  };

  // Expects a map that Read_Map has accepted: at least one line, all equally long.
  // Server_Persistent is a virtual base, so this class, as the most derived, has to construct it
  // itself.
  Probe_Landscape(const Drawn_Map &map, const Terrains &terrains)
      : Server_Persistent(2), Server_Landscape(2, nullptr) {
    const uint32_t rows = static_cast<uint32_t>(map.lines.size());
    const uint32_t columns = static_cast<uint32_t>(map.lines.front().size());
    Lay_Tiles(columns, rows);
    Set_Water_Terrains(terrains.water, terrains.shallowWater);
    for (uint32_t line = 0; line < rows; ++line) {
      const int32_t row = static_cast<int32_t>(rows - 1 - line);
      for (uint32_t column = 0; column < columns; ++column) {
        Landscape_Tile &tile = *Get_Tile(static_cast<int32_t>(column), row);
        const char mark = map.lines[line][column];
        // S, G and '.' get grass, and so does '~', whose water lies over it as the override
        // terrain.
        tile.groundTerrain = mark == ':' ? terrains.dirt : mark == '#' ? terrains.rock : terrains.grass;
        tile.overrideTerrain = mark == '~' ? terrains.water : nullptr;
      }
    }
  }
};

// A walker of the game set's character, with the probe's turning radius.
class Probe_Walker : public Server_Movable {
 public:
  Probe_Walker(const Character_Blueprint &blueprint, const float turnRadius)
      : blueprint(blueprint), turnRadius(turnRadius) {}

  // The tile tests and the spacing come from the character blueprint; the turning values and the
  // result callback are the probe's own.
  bool Test_Tile_At_With_Info(const Landscape_Tile &tile, float &slope, int32_t &terrainId, const int32_t column,
                              const int32_t row) override {
    return blueprint.Test_Tile_At_With_Info(tile, slope, terrainId, column, row);
  }
  bool Test_Tile_With_Info(const Landscape_Tile &tile, float &slope, int32_t &terrainId) override {
    return blueprint.Test_Tile_With_Info(tile, slope, terrainId);
  }
  bool Can_Traverse_Tile_At(const Landscape_Tile &tile, const int32_t column, const int32_t row) override {
    return blueprint.Can_Traverse_Server_Tile_At(tile, column, row);
  }
  bool Can_Traverse_Tile(const Landscape_Tile &tile) override { return blueprint.Can_Traverse_Server_Tile(tile); }
  bool Can_Traverse_Terrain(const Landscape_Tile &tile) override { return blueprint.Can_Traverse_Terrain(tile); }
  float Get_Radius() override { return blueprint.Get_Preferred_Spacing(); }
  float Get_Ideal_Turn_Radius() override { return turnRadius; }
  // Half the ideal radius, the same ratio that Print_Smoothed gives the smoother; the two must
  // change together.
  float Get_Minimum_Turn_Radius() override { return turnRadius / 2.0f; }
  bool Has_Ideal_Turn_Radius() override { return turnRadius > 0.0f; }
  void On_Path_Result(const int32_t code) override { result = code; }

  // Empty until the search reports back, which is what ends Probe's loop. Being optional, it needs
  // no code value reserved for "not yet".
  std::optional<int32_t> result;

 private:
  const Character_Blueprint &blueprint;
  const float turnRadius;
};

void Print_Regions(const Probe_Landscape &landscape) {
  const Terrain_Region_Map &regions = Terrain_Region_Map::Instance();
  std::printf("regions\n");
  // Goes from the highest row down, so the ids stand in the same places as the marks in the map
  // file.
  for (int32_t row = static_cast<int32_t>(landscape.Rows()) - 1; row >= 0; --row) {
    for (int32_t column = 0; column < static_cast<int32_t>(landscape.Columns()); ++column) {
      std::printf(column == 0 ? "%d" : " %d", regions.Region_Id_Of_Tile(column, row));
    }
    std::printf("\n");
  }
  for (const auto &[id, region] : regions.Regions()) {
    std::printf("region %d tiles %d blocked %d\n", id, static_cast<int32_t>(region->tileCount),
                region->blocked != 0 ? 1 : 0);
  }
}

void Path_Print_Tiles(const char *title, const std::list<Tile_Search_Node> &tiles) {
  std::printf("%s", title);
  for (const Tile_Search_Node &entry : tiles) {
    std::printf(" %d,%d", entry.column, entry.row);
  }
  std::printf("\n");
}

void Print_Command(const Move_Command &command) {
  if (command.kind == Move_Command::STRAIGHT) {
    std::printf("command straight %.3f %.3f %.3f %.3f\n", command.from.x, command.from.y, command.to.x,
                command.to.y);
  } else if (command.kind == Move_Command::ARC) {
    std::printf("command arc %.3f %.3f %.3f %.4f %.4f %d\n", command.arc.centre_x, command.arc.centre_y,
                command.arc.radius, command.arc.start_angle, command.arc.end_angle, command.arc.clockwise);
  }
}

// Smooths the route found as a walker does: from its start through the
// corners to the goal, or to where the search ended when it ended short,
// arriving from the last corner's side; a failure is tried again without
// that arrival direction.
void Print_Smoothed(const Movable_Route &route, const Vec2<float> start, const Vec2<float> goal,
                    const float turnRadius) {
  std::vector<Smoothing_Waypoint> waypoints;
  Append_Waypoint(waypoints, start.x, start.y);
  const bool exact = route.destinationCheck != 0;
  size_t index = 0;
  for (const Tile_Search_Node &corner : route.corners) {
    const bool last = ++index == route.corners.size();
    // The first corner is left out because start already stands for it, and with an exact end the
    // last is left out because goal takes its place. Corners A B C D give start B C goal when
    // exact, and start B C D when not.
    if (index > 1 && !(last && exact)) {
      Append_Waypoint(waypoints, corner.centre.x, corner.centre.z);
    }
  }
  std::optional<Vec2<float>> finalDirection;
  if (exact) {
    Append_Waypoint(waypoints, goal.x, goal.y);
  } else if (!route.corners.empty()) {
    const Tile_Search_Node &lastCorner = route.corners.back();
    // Points from the last corner towards the drawn goal; the second member of the 2D vector holds
    // z, as the ground plane is x and z.
    finalDirection = Vec2<float>{goal.x - lastCorner.centre.x, goal.y - lastCorner.centre.z}.Normalised();
  }
  Smoothing_Parameters parameters;
  parameters.useTurnCircles = turnRadius > 0.0f;
  parameters.idealRadius = turnRadius;
  // A turn radius of 4 gives a minimum of 2; without turn circles the minimum is still kept above
  // 0.
  parameters.minimumRadius = turnRadius > 0.0f ? turnRadius / 2.0f : 0.001f;
  std::vector<Move_Command> commands;
  // With one corner or none and no exact end, start is the sole waypoint, so Smooth_Path is not
  // called and the failure line is printed.
  bool smoothed = waypoints.size() >= 2 &&
                  Smooth_Path(waypoints, commands, nullptr, finalDirection ? &*finalDirection : nullptr, parameters);
  if (!smoothed && finalDirection && waypoints.size() >= 2) {
    smoothed = Smooth_Path(waypoints, commands, nullptr, nullptr, parameters);
  }
  if (!smoothed) {
    std::printf("commands failed\n");
    return;
  }
  for (const Move_Command &command : commands) {
    Print_Command(command);
  }
}

int Probe(const Path_Options &options, const Drawn_Map &map) {
  const Character_Blueprint *const walker = Character_Blueprint::Registry.Find_By_Name(options.walker);
  if (walker == nullptr) {
    std::fprintf(stderr, "qvtool path: the game set has no character \"%s\"\n", options.walker.c_str());
    return 1;
  }
  Probe_Landscape::Terrains terrains;
  terrains.grass = Terrain_Blueprint::Registry.Find_By_Name("Grass");
  terrains.dirt = Terrain_Blueprint::Registry.Find_By_Name("Dirt");
  terrains.rock = Terrain_Blueprint::Registry.Find_By_Name("Rock");
  terrains.water = Terrain_Blueprint::Registry.Find_By_Name("Water");
  terrains.shallowWater = Terrain_Blueprint::Registry.Find_By_Name("Shallow Water");
  // Each of these four is laid by some map mark, so none may be missing.
  if (terrains.grass == nullptr || terrains.dirt == nullptr || terrains.rock == nullptr || terrains.water == nullptr) {
    std::fprintf(stderr, "qvtool path: the game set lacks \"Grass\", \"Dirt\", \"Rock\" or \"Water\"\n");
    return 1;
  }
  Probe_Landscape landscape(map, terrains);
  // Get_Tile_Centre_At is static and takes no landscape, so the current one has to be set before
  // the start and goal are worked out below.
  Server_Landscape::Set_Current(&landscape);
  Terrain_Region_Map::Instance().Build(landscape);
  Passable_Region_Map::Instance().Build(landscape);
  Print_Regions(landscape);

  const Vec3<float> start = Server_Landscape::Get_Tile_Centre_At(map.startColumn, map.startRow);
  const Vec3<float> goal = Server_Landscape::Get_Tile_Centre_At(map.goalColumn, map.goalRow);
  Probe_Walker mover(*walker, options.turnRadius);
  Movable_Route route;
  route.startPoint = {start.x, start.z};
  route.destination = {goal.x, 0.0f, goal.z};
  Path_Request_Queue &queue = Path_Request_Queue::Instance();
  queue.Submit(mover, 1, route, {0.0f, 0.0f});
  if (options.stopInRange) {
    // Set on the route after Submit but before the first Run.
    route.stopInRange = 1;
    route.preferInRange = 1;
    route.approachDistance = *options.stopInRange;
  }
  // 64 bits because the sum may outgrow 32: 60000 units in each of MAX_RUNS runs would make
  // 600000000000.
  int64_t total = 0;
  // The callback on mover fills result, and the run in which that happens is still printed before
  // the loop ends.
  for (int32_t run = 1; !mover.result && run <= MAX_RUNS; ++run) {
    const int32_t units = queue.Run(options.budget);
    total += units;
    std::printf("run %d units %d code %d\n", run, units, mover.result.value_or(4));
  }
  int status = 0;
  // Whatever code came back leaves the status at 0, so a caller has to read the printed code to
  // learn how the search ended. Reaching MAX_RUNS without a result gives status 1.
  if (mover.result) {
    std::printf("result %d\n", *mover.result);
    std::printf("destination %.3f %.3f exact %d\n", route.destination.x, route.destination.z,
                route.destinationCheck != 0 ? 1 : 0);
    Path_Print_Tiles("path", route.tilePath);
    Path_Print_Tiles("corners", route.corners);
    Print_Smoothed(route, {start.x, start.z}, {goal.x, goal.z}, options.turnRadius);
  } else {
    std::printf("result none\n");
    status = 1;
  }
  std::printf("units %lld\n", static_cast<long long>(total));
  std::printf("nodes expanded %llu\n", static_cast<unsigned long long>(route.tileNodesExpanded));
  // The mover, the route and the landscape are locals, while the queue and the maps are shared
  // instances that live on. The queue gets one last run after the cancelling, while mover and
  // route still exist.
  queue.Cancel_Requests_Of(mover);
  queue.Run(0);
  route.Reset();
  Passable_Region_Map::Instance().Clear();
  Terrain_Region_Map::Instance().Clear();
  // The current landscape is a pointer to the local object and would dangle after the return.
  Server_Landscape::Set_Current(nullptr);
  return status;
}

// Finds a path across a map drawn in text and prints the regions, each run
// of the search, the path, its corners and the moves smoothed from it. Exit
// status 0 when the search ends, 1 when the map or the game set cannot be
// used, 2 for a wrong command line.
int Run_Path(const std::vector<std::string> &arguments) {
  Qvtool_Data_Option data;
  Path_Options options;
  // The data option is split off first, as Path_Parse_Options would refuse it as unknown.
  if (!Take_Data_Option(arguments, data) || !Path_Parse_Options(data.rest, options)) {
    std::fprintf(stderr, "usage: qvtool %s\n", SYNOPSIS);
    return 2;
  }
  Drawn_Map map;
  // The drawing is checked before the game data is touched, so a bad map fails early with nothing
  // to undo.
  if (!Read_Map(options.mapFile, map)) {
    return 1;
  }
  if (!Mount_Data_Option(data, "path")) {
    return 1;
  }
  int status = 1;
  if (Game_Set::Load_Or_Reuse(GAME_SET_ROOT)) {
    status = Probe(options, map);
  } else {
    std::fprintf(stderr, "%s: %s\n", Game_Set::LOAD_ERROR_TITLE, Game_Set::Get_Load_Error().c_str());
  }
  // Reached after a failed load as well, so both outcomes share one clean-up.
  Game_Set::Unload();
  Delete_Game_File_Manager();
  return status;
}

// Constructing this object at program start hands over the command's name, usage and function;
// nothing else here refers to Run_Path.
const Qvtool_Command_Registration pathRegistration("path", SYNOPSIS, Run_Path);

}  // namespace
