/*
 * Gives the server its map: it loads a scenario, builds the ground and tiles from it, and finds
 * the objects standing on them. Load_Map clears all that hangs on the old tiles and ground before
 * it makes new ones, and makes the new ground the current Landscape. Take_Water_Terrain_From_Lakes
 * comes after a load and hands the finished tiles to the tile keepers, whose data must be dropped
 * before the tiles change or go. The other methods turn tiles into positions, mark footprints and
 * gather occupants into sets.
 */
#include "terrain/Server_Landscape.h"

#include "clientserver/Network_Packet.h"
#include "core/CStringTable.h"
#include "core/Keyword_Table.h"
#include "core/Text_File_Manipulator.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "terrain/Landscape.h"
#include "terrain/Landscape_Tile_Keeper.h"
#include "terrain/Landscape_display.h"
#include "terrain/Map_Box_Log.h"
#include "terrain/Load_Progress_Network.h"
#include "terrain/pm_scenario.h"
#include "v/Structures/Positional.h"

#include <algorithm>
#include <array>

namespace {

const Keyword_Table &Landscape_Keywords() {
  static const Keyword_Table table = {{Server_Landscape::KEYWORD_MAP, "MAP"}};
  return table;
}

// The boxes of every map the server loads. A scenario keeps the log it was
// loaded with for as long as it stays registered, which is the program's
// life, so the log lives as long.
Map_Box_Log &Server_Map_Boxes() {
  static Map_Box_Log boxes;
  return boxes;
}

// The texts of the boxes shown from the given one on, one per line.
std::string Texts_Since(const Map_Box_Log &boxes, const size_t first) {
  // The separator goes in front of each text but the first, so the result has no trailing line
  // break.
  std::string text;
  for (size_t index = first; index < boxes.Boxes().size(); ++index) {
    if (!text.empty()) {
      text += '\n';
    }
    text += boxes.Boxes()[index].text;
  }
  return text;
}

// Direction d's step in x and z: from (x - 1, z + 1) clockwise seen from
// above round to (x - 1, z).
constexpr std::array<std::array<int32_t, 2>, 8> DIRECTION_STEPS = {{
    {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0},
}};

}  // namespace

// Ordering by id first keeps the order independent of memory addresses. The address only separates
// different objects that share an id, so that a set keeps both; std::less orders even unrelated
// pointers.
bool Server_Landscape::By_Network_Id::operator()(const Server_Side_Object *const a,
                                                 const Server_Side_Object *const b) const {
  if (a->Network_Id() != b->Network_Id()) {
    return a->Network_Id() < b->Network_Id();
  }
  return std::less<const Server_Side_Object *>()(a, b);
}

Server_Landscape::Server_Landscape(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint) {}

// The keepers let go first, while the tiles still exist, as members are destroyed after this body.
// The two shared pointers are cleared only if they still refer to this landscape, since another
// may have taken over.
Server_Landscape::~Server_Landscape() {
  Drop_Kept_Tile_Data();
  if (current == this) {
    current = nullptr;
  }
  if (ground != nullptr && Landscape::Current() == ground.get()) {
    Landscape::Set_Current(nullptr);
  }
}

// The pointer handed out is that of the Server_Landscape itself, so the caller must cast the void
// pointer back to exactly this type.
bool Server_Landscape::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_LANDSCAPE_ID) {
    *part = this;
    return true;
  }
  return Server_Manifestation::Query_Interface(interfaceId, part);
}

// The map's name follows the base state, and whoever reads the packet must take them in this
// order.
void Server_Landscape::Write_Creation_State(Network_Packet &packet) {
  Server_Side_Object::Write_Creation_State(packet);
  packet.Write_String(scenarioName);
}

// Only the map's name is saved; Read_Keyword loads the whole map again from it.
bool Server_Landscape::Write_Block(Text_File_Writer &writer) {
  writer.Write_Keyword_Quoted(KEYWORD_MAP, scenarioName, BLANK_LINE_END);
  return true;
}

// False means only that the keyword is not this class's. A map that fails to load still returns
// true, and the failure shows in mapLoaded and mapError.
bool Server_Landscape::Read_Keyword(Text_File_Parser &parser) {
  if (parser.Get_Keyword() != KEYWORD_MAP) {
    return false;
  }
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  Load_Map(name);
  return true;
}

void Server_Landscape::Add_Keyword_Tables(Text_File_Manipulator &manipulator) {
  manipulator.Add_Keyword_Table(&Landscape_Keywords());
}

// On failure no tiles are laid, mapLoaded stays false and mapError says why, while the new ground
// stays the current Landscape.
bool Server_Landscape::Load_Map(const std::string &name) {
  scenarioName = name;
  mapLoaded = false;
  mapError.clear();
  // From here the order matters: the keepers let go before the tiles they borrow are replaced, and
  // changedTiles, which points at old tiles, is emptied with them.
  Drop_Kept_Tile_Data();
  Lay_Tiles(0, 0);
  changedTiles.clear();
  // Replacing ground destroys the old one, so the current Landscape must stop pointing at it
  // first.
  if (ground != nullptr && Landscape::Current() == ground.get()) {
    Landscape::Set_Current(nullptr);
  }
  ground = Landscape_display::Make_Landscape();
  Landscape::Set_Current(ground.get());
  Map_Box_Log &boxes = Server_Map_Boxes();
  // The log also holds the boxes of earlier maps. If it has 3 already, this load's boxes start at
  // index 3, and only those go into mapError.
  const size_t firstBox = boxes.Boxes().size();
  Scenario_Load_Context context;
  context.materials = Landscape_display::Materials();
  context.rasteriser = Landscape_display::Driver();
  context.strings = &Global_String_Table();
  context.network = Load_Progress_Network::Installed();
  context.boxes = &boxes;
  pm_scenario &scenario = pm_scenario::Load_Or_Share(name, context);
  // A game cannot be played on a map that did not load or build, so the
  // level that names it fails rather than running on no ground.
  if (!scenario.Is_Loaded() || !scenario.Build_Landscape(*ground, 1, false)) {
    mapError = Texts_Since(boxes, firstBox);
    // The load can fail without having shown a box, and the error must not be left empty.
    if (mapError.empty()) {
      mapError = "The map \"" + name + "\" could not be loaded";
    }
    return false;
  }
  Lay_Map(scenario, *ground);
  mapLoaded = true;
  return true;
}
// The lakes' water is laid before the keepers take the landscape on, because what they build from
// the tiles would otherwise lack it.
void Server_Landscape::Take_Water_Terrain_From_Lakes() {
  if (ground != nullptr) {
    Lay_Lake_Water(*ground);
  }
  // The path finder's regions describe the ground and lakes as they are
  // when the level takes the landscape on; buildings never enter them.
  Landscape_Tile_Keeper::Take_On_All(*this);
}

// The keepers' data borrows this landscape's tiles.
void Server_Landscape::Drop_Kept_Tile_Data() { Landscape_Tile_Keeper::Let_Go_All(*this); }
// Tile 3 covers 3 to 4 tile sizes along an axis, so its centre is at 3.5. The height is left at 0;
// Get_Tile_Centre_3D_At fills it in.
Vec3<float> Server_Landscape::Get_Tile_Centre_At(const int32_t x, const int32_t z) {
  return {static_cast<float>(x) * TILE_SIZE + TILE_SIZE / 2, 0.0f, static_cast<float>(z) * TILE_SIZE + TILE_SIZE / 2};
}

// The tile must belong to this landscape, as the outcome of the coordinate lookup is not checked.
Vec3<float> Server_Landscape::Get_Tile_Centre(const Landscape_Tile &tile) const {
  int32_t x = 0;
  int32_t z = 0;
  Get_Tile_Coordinates(tile, x, z);
  return Get_Tile_Centre_At(x, z);
}

Vec3<float> Server_Landscape::Get_Tile_Centre_3D_At(const int32_t x, const int32_t z) const {
  Vec3<float> centre = Get_Tile_Centre_At(x, z);
  centre.y = ground != nullptr ? ground->Height_At(false, centre.x, centre.z) : 0.0f;
  return centre;
}

Vec3<float> Server_Landscape::Get_Tile_Centre_3D(const Landscape_Tile &tile) const {
  int32_t x = 0;
  int32_t z = 0;
  Get_Tile_Coordinates(tile, x, z);
  return Get_Tile_Centre_3D_At(x, z);
}

// From tile (5, 5), direction 2 leads to (6, 6) and direction 5 to (5, 4). A direction outside 0
// to 7, or a tile whose coordinates cannot be found, gives null.
Landscape_Tile *Server_Landscape::Neighbour_In_Direction(const Landscape_Tile &tile, const int32_t direction) {
  int32_t x = 0;
  int32_t z = 0;
  if (direction < 0 || direction >= static_cast<int32_t>(DIRECTION_STEPS.size()) ||
      !Get_Tile_Coordinates(tile, x, z)) {
    return nullptr;
  }
  const auto &step = DIRECTION_STEPS[static_cast<size_t>(direction)];
  return Get_Tile(x + step[0], z + step[1]);
}

// Coordinates without a tile are skipped, so a footprint may hang over the map's edge. Removal
// needs the same coordinates as the adding, or the object stays listed on the tiles left out.
void Server_Landscape::Occupy_Footprint(const std::span<const Tile_Coordinate> tiles, Server_Side_Object *const object,
                                        const bool add) {
  for (const Tile_Coordinate &coordinate : tiles) {
    Landscape_Tile *const tile = Get_Tile(coordinate.x, coordinate.z);
    if (tile == nullptr) {
      continue;
    }
    if (add) {
      tile->Add_Occupant(object);
    } else {
      tile->Remove_Occupant(object);
    }
  }
}

void Server_Landscape::Set_Pathfinding_State(const std::span<const Tile_Coordinate> tiles, const int32_t state) {
  for (const Tile_Coordinate &coordinate : tiles) {
    Landscape_Tile *const tile = Get_Tile(coordinate.x, coordinate.z);
    if (tile == nullptr || tile->pathfindingState == state) {
      continue;
    }
    tile->pathfindingState = state;
    // Only changes into these two states are recorded. A tile blocked, freed and blocked again is
    // listed twice.
    if (state == Landscape_Tile::BLOCKED || state == Landscape_Tile::CANNOT_BE_CONSTRUCTED_UPON) {
      changedTiles.push_back(tile);
    }
  }
}

// Puts the occupants back on the ground at its present height, keeping their x and z. Objects that
// have no position are passed over.
void Server_Landscape::Resettle_Occupants(const std::span<const Tile_Coordinate> tiles) {
  if (ground == nullptr) {
    return;
  }
  For_Occupants_To_Resettle(tiles, [this](Network_Aware_Object *occupant) {
    // A server object with a place sets it without telling its replica.
    auto *const positional = dynamic_cast<Positional *>(static_cast<Server_Side_Object *>(occupant));
    if (positional == nullptr) {
      return;
    }
    const Vec3<float> at = positional->position;
    positional->set_position({at.x, ground->Height_At(false, at.x, at.z), at.z}, 0);
  });
}

// The search keeps a unit from being listed twice, so that one Unregister_Unit is enough to remove
// it.
bool Server_Landscape::Register_Unit(Server_Side_Object *const unit) {
  if (std::find(units.begin(), units.end(), unit) != units.end()) {
    return false;
  }
  units.push_back(unit);
  return true;
}

bool Server_Landscape::Unregister_Unit(Server_Side_Object *const unit) {
  return std::erase(units, unit) != 0;
}

// The cast is unchecked and relies on this landscape's occupants being server objects, which is
// what Occupy_Footprint adds. An object standing on several tiles enters the set once.
void Server_Landscape::Add_Occupants_Of(const Landscape_Tile &tile, Object_Set &set) {
  for (Network_Aware_Object *const occupant : tile.Occupants()) {
    set.insert(static_cast<Server_Side_Object *>(occupant));
  }
}

// Adds to whatever the set already holds, as the collecting methods below do, so a caller can join
// several searches.
void Server_Landscape::Find_Objects_In_Tile_Radius(const Vec3<float> &position, const uint32_t rx, const uint32_t rz,
                                                   Object_Set &set) {
  For_Occupants_Around(position, rx, rz, [&set](Network_Aware_Object *occupant) {
    set.insert(static_cast<Server_Side_Object *>(occupant));
  });
}

// Clips the row to the map, which is what permits the unchecked tile access: with 10 columns, -2
// to 3 becomes 0 to 3, and a stretch wholly outside leaves nothing to visit.
void Server_Landscape::Collect_Row(const int64_t z, const int64_t x0, const int64_t x1, Object_Set &set) {
  if (z < 0 || z >= int64_t{Rows()}) {
    return;
  }
  const int64_t last = std::min(int64_t{Columns()} - 1, x1);
  for (int64_t x = std::max<int64_t>(0, x0); x <= last; ++x) {
    Add_Occupants_Of(*Get_Tile_Unchecked(static_cast<int32_t>(x), static_cast<int32_t>(z)), set);
  }
}

void Server_Landscape::Collect_Column(const int64_t x, const int64_t z0, const int64_t z1, Object_Set &set) {
  if (x < 0 || x >= int64_t{Columns()}) {
    return;
  }
  const int64_t last = std::min(int64_t{Rows()} - 1, z1);
  for (int64_t z = std::max<int64_t>(0, z0); z <= last; ++z) {
    Add_Occupants_Of(*Get_Tile_Unchecked(static_cast<int32_t>(x), static_cast<int32_t>(z)), set);
  }
}

// Gathers the outline of a square, 8k tiles when it lies wholly on the map. For k = 0 both rows
// are the centre tile, which the set absorbs, and the columns are empty.
void Server_Landscape::Collect_Tile_Ring(const int32_t centreX, const int32_t centreZ, const int32_t k,
                                         Object_Set &set) {
  if (k < 0) {
    return;
  }
  // In 64 bits, so that no ring reaches past the integers' ends.
  const int64_t x = centreX;
  const int64_t z = centreZ;
  Collect_Row(z - k, x - k, x + k, set);
  Collect_Row(z + k, x - k, x + k, set);
  // The columns leave out the corners, which the two rows have covered: for k = 1 each is a single
  // tile.
  Collect_Column(x - k, z - k + 1, z + k - 1, set);
  Collect_Column(x + k, z - k + 1, z + k - 1, set);
}

// Null entries are allowed, so results of Neighbour_In_Direction can be passed on without a test.
void Server_Landscape::Collect_Occupants(const std::span<Landscape_Tile *const> tiles, Object_Set &set) {
  for (const Landscape_Tile *const tile : tiles) {
    if (tile != nullptr) {
      Add_Occupants_Of(*tile, set);
    }
  }
}
