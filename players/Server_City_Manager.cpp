/*
 * Holds a player's cities and decides where buildings may stand and how cities grow round them.
 * Check_Placement tests a building and leaves its candidate, wall ends, touched cities and
 * gatehouse plan in two shared state objects. Join_Civic_Building then reads that state through
 * Extend_City_For_Building, which creates, extends or merges cities, demolishes enclosed walls and
 * has the new wall planned, before the building is given to the city at its place. A test of
 * another building in between replaces the state, so the blueprint is compared with the candidate
 * before the state is used.
 */
#include "players/Server_City_Manager.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Server.h"
#include "core/Diagnostic_Trace.h"
#include "core/Text_File_Writer.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/City_Blueprint.h"
#include "gameset/Footprint_Blueprint.h"
#include "gameset/Footprint_Placement_State.h"
#include "gameset/Ground_Height_Query.h"
#include "objects/Server_Building.h"
#include "players/Placement_Work_State.h"
#include "players/Server_City.h"
#include "players/Server_Level.h"
#include "players/Server_Player.h"
#include "terrain/Landscape.h"
#include "terrain/Server_Landscape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Manager_Building_Type = Building_Blueprint::Building_Type;

// The server's ground, as the gatehouse's placement reads it.
class Landscape_Heights : public Ground_Height_Query {
 public:
  // Without a landscape the ground counts as flat at height 0.
  float Height_At(const float x, const float z) const override {
    const Landscape *const ground = Landscape::Current();
    return ground != nullptr ? ground->Height_At(false, x, z) : 0.0f;
  }
};

// Two runs of enumerators, each relying on its order in Building_Type. Check_Placement lets these
// types through after the tile check, without the city rules.
bool Is_Wall_Or_Tower(const int32_t type) {
  return (type >= Manager_Building_Type::WALL && type <= Manager_Building_Type::GATEHOUSE) ||
         (type >= Manager_Building_Type::TOWER && type <= Manager_Building_Type::TOWER_CORNER_OUT);
}

const Building_Blueprint *City_Manager_Building_Blueprint_Of(Server_Side_Object &object) {
  void *part = nullptr;
  if (!object.Query_Interface(Server_Side_Object::SERVER_BUILDING_ID, &part)) {
    return nullptr;
  }
  return dynamic_cast<const Building_Blueprint *>(static_cast<Server_Building *>(part)->Blueprint());
}

// Floor, not truncation, keeps cells left of the origin apart: half a tile below zero gives cell
// -1, where a plain cast would give 0 and share that cell with the other side. The clamp is needed
// because converting a float outside the range of int16_t is undefined, and NaN is caught first
// because a clamp does not remove it.
int16_t World_To_Cell(const float coordinate) {
  const float cell = std::floor(coordinate / Landscape::TILE_SIZE);
  if (std::isnan(cell)) {
    return 0;
  }
  return static_cast<int16_t>(std::clamp(cell, static_cast<float>(std::numeric_limits<int16_t>::min()),
                                         static_cast<float>(std::numeric_limits<int16_t>::max())));
}

// Returns false so that a caller can refuse and leave in one statement. The pointer is stored, not
// the text, so the key must outlive the call; a caller that wants no reason passes null.
bool Refuse(const char *const key, const char **const refusalKey) {
  if (refusalKey != nullptr) {
    *refusalKey = key;
  }
  return false;
}

}  // namespace

Server_City_Manager::Server_City_Manager(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint),
      Server_Order_Processor(networkId, blueprint) {}

Server_City_Manager::~Server_City_Manager() { Release_Cities(); }

bool Server_City_Manager::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_CITY_MANAGER_ID) {
    *part = this;
    return true;
  }
  return Server_Order_Processor::Query_Interface(interfaceId, part);
}

bool Server_City_Manager::Adopt(Server_Side_Object *const object) {
  void *part = nullptr;
  // Other kinds of object are refused here; a derived class that takes them has to do so in its
  // own override.
  if (object == nullptr || !object->Query_Interface(SERVER_CITY_ID, &part)) {
    return false;
  }
  // A city already held is accepted again without change, so the list has no duplicates and Update
  // ticks each city once.
  if (std::find(cities.begin(), cities.end(), object) == cities.end()) {
    if (object->Owner() != this) {
      object->Set_Owner(this);
    }
    object->Set_Controller(this);
    cities.push_back(object);
  }
  return true;
}

// Takes the city off the list without deleting it; an object that is not listed is ignored.
void Server_City_Manager::Release_Member(Server_Side_Object *const member) {
  const auto found = std::find(cities.begin(), cities.end(), member);
  if (found != cities.end()) {
    cities.erase(found);
  }
}

void Server_City_Manager::Update() {
  Server_Order_Processor::Update();
  // A copy: a city's tick may hand it over.
  const std::vector<Server_Side_Object *> ticked = cities;
  for (Server_Side_Object *const city : ticked) {
    if (!city->Is_Disabled()) {
      city->Update();
    }
  }
}

bool Server_City_Manager::Enable() {
  if (!Server_Order_Processor::Enable()) {
    return false;
  }
  // Reached when the manager itself could be enabled; what the cities answer does not change the
  // result.
  for (Server_Side_Object *const city : cities) {
    city->Enable();
  }
  return true;
}

void Server_City_Manager::Disable() {
  Server_Order_Processor::Disable();
  for (Server_Side_Object *const city : cities) {
    city->Disable();
  }
}

// Just the ids of the cities are sent, after their count; New_City announces a city made later on
// its own.
void Server_City_Manager::Write_Creation_State(Network_Packet &packet) {
  Write_Item_Piece(packet);
  packet.Write_Int32(static_cast<int32_t>(cities.size()));
  for (const Server_Side_Object *const city : cities) {
    packet.Write_Int32(city->Network_Id());
  }
}

bool Server_City_Manager::Write_Block(Text_File_Writer &writer) {
  for (Server_Side_Object *const city : cities) {
    void *part = nullptr;
    // The first city that cannot be written ends the block with failure, leaving out the later
    // cities and the manager's own order and item lines.
    if (!city->Query_Interface(SERVER_PERSISTENT_ID, &part) ||
        !Server_Persistent::Write_Child_Block(writer, *static_cast<Server_Persistent *>(part))) {
      return false;
    }
  }
  Write_Order_Configuration(writer);
  Write_Item_Lines(writer);
  return true;
}

void Server_City_Manager::Add_Keyword_Tables(Text_File_Manipulator &manipulator) {
  Server_Order_Processor::Add_Keyword_Table(manipulator);
  Server_City::Add_Keyword_Tables(manipulator);
}

// Every city counts as ending before any goes, so that none of them asks to
// be destroyed as its members leave.
void Server_City_Manager::Release_Cities() {
  for (Server_Side_Object *const city : cities) {
    city->Mark_Terminated();
  }
  while (!cities.empty()) {
    Server_Side_Object *const city = cities.back();
    // Releasing a city may already take it off the list through Release_Member. The test below
    // removes it if it is still last, so each pass drops one entry and the loop ends.
    if (city->Controller() == this) {
      city->Release_From_Controller();
    }
    if (!cities.empty() && cities.back() == city) {
      cities.pop_back();
    }
    delete city;
  }
}

// The answer to the query is not tested: pass in nothing but entries of the cities list, which
// Adopt limits to objects with a Server_City part.
Server_City &Server_City_Manager::City_Of(Server_Side_Object &city) const {
  void *part = nullptr;
  city.Query_Interface(SERVER_CITY_ID, &part);
  return *static_cast<Server_City *>(part);
}

// An index out of range throws std::out_of_range. A negative one does too, as the cast turns it
// into a huge number.
City &Server_City_Manager::City_At(const int32_t index) const { return City_Of(*cities.at(static_cast<size_t>(index))); }

bool Server_City_Manager::Find_Own_Building_At(const Tile_Coordinate cell, Building_Facts &facts) const {
  // Without a wall layout no building is found. A building that is found but has no
  // Building_Blueprint still counts, with type -1.
  const Server_Building *const building = wallLayout != nullptr ? wallLayout->Find_Own_Building(cell) : nullptr;
  if (building == nullptr) {
    return false;
  }
  const auto *const blueprint = dynamic_cast<const Building_Blueprint *>(building->Blueprint());
  facts.type = blueprint != nullptr ? blueprint->Get_Building_Type() : -1;
  facts.facing = building->heading;
  return true;
}

bool Server_City_Manager::Has_Building_Of_Type_At(const Tile_Coordinate cell, const int32_t buildingType) const {
  const Server_Landscape *const tiles = Server_Landscape::Current();
  const Landscape_Tile *const tile = tiles != nullptr ? tiles->Get_Tile(cell.x, cell.z) : nullptr;
  if (tile == nullptr) {
    return false;
  }
  for (Network_Aware_Object *const occupant : tile->Occupants()) {
    auto *const object = dynamic_cast<Server_Side_Object *>(occupant);
    if (object == nullptr || object->Owning_Player() != this) {
      continue;
    }
    const Building_Blueprint *const blueprint = City_Manager_Building_Blueprint_Of(*object);
    if (blueprint != nullptr && blueprint->Get_Building_Type() == buildingType) {
      return true;
    }
  }
  return false;
}

void Server_City_Manager::Collect_Enclosed_Walls(const Tile_Coordinate a, const Tile_Coordinate b) {
  for (Server_Side_Object *const city : cities) {
    Server_City &server = City_Of(*city);
    // Walls listed by an earlier test must go first, or they would be counted, and later
    // demolished, for a rectangle that does not enclose them.
    server.Clear_Wall_List();
    server.For_Each_Inner_Cell(a, b);
  }
}

int32_t Server_City_Manager::Enclosed_Wall_Count() const {
  int32_t count = 0;
  for (Server_Side_Object *const city : cities) {
    count += City_Of(*city).Wall_Count();
  }
  return count;
}

bool Server_City_Manager::Any_City_Has_Wall(const Server_Side_Object *const building) const {
  return std::any_of(cities.begin(), cities.end(),
                     [this, building](Server_Side_Object *const city) { return City_Of(*city).Has_Wall(building); });
}

// Null when the manager has no controller or one that is no level. Check_Placement then leaves out
// the city rules, and no city is created or extended.
Server_Level *Server_City_Manager::Running_Level() const {
  Server_Side_Object *const holder = Controller();
  void *part = nullptr;
  if (holder == nullptr || !holder->Query_Interface(SERVER_LEVEL_ID, &part)) {
    return nullptr;
  }
  return static_cast<Server_Level *>(part);
}

// Works from the general to the particular: the tiles first, then, in wall mode and for buildings
// other than walls and towers, either the city rules if the footprint reaches beyond the cities or
// the test for buildings that must stand outside. On success the refusal key stays null.
bool Server_City_Manager::Check_Placement(const Building_Blueprint &blueprint, const Vec3<float> &position,
                                          const float facing, const bool wallMode, const char **const refusalKey) {
  if (refusalKey != nullptr) {
    *refusalKey = nullptr;
  }
  // The footprint's computations keep their tiles in it, so a check changes
  // it even for a blueprint the caller holds as const.
  auto *const footprint = const_cast<Footprint_Blueprint *>(blueprint.Get_Footprint());
  // A blueprint without a footprint occupies no tiles, so it is accepted anywhere and the shared
  // candidate is left as it was.
  if (footprint == nullptr) {
    return true;
  }
  Placement_Work_State &state = Placement_Work_State::Get();
  state.Set_Candidate(&blueprint, facing);
  const int32_t type = blueprint.Get_Building_Type();
  const char *tileKey = nullptr;
  if (!footprint->Check_Tiles(position, facing, type, Network_Id(), &tileKey)) {
    return Refuse(tileKey != nullptr ? tileKey : CANNOT_BUILD_HERE, refusalKey);
  }
  if (!wallMode || Running_Level() == nullptr || Is_Wall_Or_Tower(type)) {
    return true;
  }
  state.Set_Candidate(&blueprint, facing);
  if (footprint->Extends_Beyond_Cities_Server(type, Network_Id())) {
    const char *const key = Check_City_Rules(blueprint, *footprint, position, facing);
    if (key != nullptr) {
      return Refuse(key, refusalKey);
    }
    // The city rules may have run the gatehouse's computations in between, so the building's own
    // tiles are tested once more, and this answer is final.
    if (!footprint->Check_Tiles(position, facing, type, Network_Id(), &tileKey)) {
      return Refuse(tileKey != nullptr ? tileKey : CANNOT_BUILD_HERE, refusalKey);
    }
    return true;
  }
  if (state.Must_Be_Outside_City()) {
    // One tile inside a city is enough to refuse the whole building.
    for (const Tile_Coordinate tile : footprint->Get_Computed_Tiles()) {
      if (Find_City_At(tile) != nullptr) {
        return Refuse(CANNOT_BUILD_HERE, refusalKey);
      }
    }
  }
  return true;
}

// Returns null when the building may stand, otherwise the key of the reason. It prepares the
// shared state in a fixed order: cities forgotten, wall ends computed, gatehouse tried, building
// made the candidate again, rules checked.
const char *Server_City_Manager::Check_City_Rules(const Building_Blueprint &blueprint, Footprint_Blueprint &footprint,
                                                  const Vec3<float> &position, const float facing) {
  Placement_Work_State &state = Placement_Work_State::Get();
  Footprint_Placement_State &perimeter = Footprint_Placement_State::Get();
  // Extend_City later merges the cities noted during this test, so those of an earlier test must
  // not remain.
  state.Clear_Cities();
  footprint.Compute_Wall_End_Tiles(facing);
  state.gatehousePlanned = false;
  Building_Blueprint *const gatehouse = wallLayout->Piece(Wall::GATEHOUSE);
  Footprint_Blueprint *const gatehouseFootprint = gatehouse != nullptr ? gatehouse->Get_Footprint() : nullptr;
  if (state.createGatehouse && gatehouseFootprint != nullptr) {
    // The gatehouse's computation lays its own wall ends over the
    // building's perimeter, which the rules below still need.
    const Tile_Coordinate min = perimeter.wallEndA;
    const Tile_Coordinate max = perimeter.wallEndB;
    const Landscape_Heights heights;
    gatehouseFootprint->Compute_Placement_Server(position, facing, &footprint, heights);
    // Kept in the manager because Extend_City_For_Building builds the gatehouse there after the
    // test is over.
    gatehousePosition = perimeter.wallAnchor;
    perimeter.wallEndA = min;
    perimeter.wallEndB = max;
    // The building's wall ends are put back on both sides of this call: before it because the
    // placement computation replaced them, after it because the gatehouse's own check may do so
    // again.
    const bool gatehouseFits = Check_Gatehouse(gatehousePosition, facing, *gatehouse);
    perimeter.wallEndA = min;
    perimeter.wallEndB = max;
    if (!gatehouseFits) {
      return CANNOT_BUILD_HERE;
    }
  }
  // Check_Gatehouse made the gatehouse the candidate, so the building has to be set again. The
  // plan flag is carried across that call so that its result is not lost.
  const bool planned = state.gatehousePlanned;
  state.Set_Candidate(&blueprint, facing);
  state.gatehousePlanned = planned;
  return Check_Building_Placement(footprint.Get_Computed_Tiles(), *wallLayout, nullptr);
}

// Has three outcomes. If a gatehouse tile lies in a city already, it returns true with no
// gatehouse planned, and the building goes on without one. Otherwise a gatehouse is planned, and
// the result says whether its position is allowed; if not, Check_City_Rules refuses the building
// as well.
bool Server_City_Manager::Check_Gatehouse(const Vec3<float> &position, const float facing,
                                          const Building_Blueprint &gatehouse) {
  Placement_Work_State &state = Placement_Work_State::Get();
  state.gatehousePlanned = false;
  auto *const footprint = const_cast<Footprint_Blueprint *>(gatehouse.Get_Footprint());
  if (footprint != nullptr) {
    footprint->Compute_Tiles(position, facing);
    // Kept for Extend_City_For_Building, which takes these cells out of the wall queue.
    gatehouseTiles = footprint->Get_Computed_Tiles();
  } else {
    gatehouseTiles.clear();
  }
  gatehouseFacing = facing;
  for (const Tile_Coordinate tile : gatehouseTiles) {
    if (Find_City_At(tile) != nullptr) {
      return true;
    }
  }
  // Carried across Set_Candidate, since the choice belongs to the building under test and is read
  // again when the city is extended.
  const bool createGatehouse = state.createGatehouse;
  state.Set_Candidate(&gatehouse, facing);
  state.createGatehouse = createGatehouse;
  const bool allowed = gatehouse.Server_Position_Allowed(position, facing, Network_Id());
  state.gatehousePlanned = true;
  return allowed;
}

// The cell under the object's position decides, not its footprint. The first city in the list that
// contains the cell is asked, and its answer is final: no other city is tried if it refuses.
bool Server_City_Manager::Attach_To_City_At(Server_Side_Object &object) {
  void *part = nullptr;
  if (!object.Query_Interface(Server_Positional::SERVER_POSITIONAL_ID, &part)) {
    return false;
  }
  const Vec3<float> &at = static_cast<Server_Positional *>(part)->position;
  const Tile_Coordinate cell = {World_To_Cell(at.x), World_To_Cell(at.z)};
  for (Server_Side_Object *const city : cities) {
    if (City_Of(*city).Contains_Cell(cell)) {
      return city->Adopt(&object);
    }
  }
  return false;
}

bool Server_City_Manager::Join_Wall_Building(Server_Side_Object &building) {
  return Attach_To_City_At(building) || Adopt(&building);
}

// A civic building outside every city stays with the manager rather than
// with no holder at all, where it would be neither ticked nor saved.
bool Server_City_Manager::Join_Civic_Building(Server_Side_Object &building) {
  // The city must grow before the building looks for one, because a building at the edge may stand
  // on a cell that belongs to a city only after the extension.
  Extend_City_For_Building(building);
  const bool joined = Attach_To_City_At(building) || Adopt(&building);
  // The demolished walls go now; only once the building is in its city,
  // which must not go first for having lost its last wall.
  if (Server *const server = Server::Instance()) {
    server->Process_Destructions(false);
  }
  return joined;
}

void Server_City_Manager::Extend_City_For_Building(Server_Side_Object &building) {
  const Building_Blueprint *const blueprint = City_Manager_Building_Blueprint_Of(building);
  auto *const footprint =
      blueprint != nullptr ? const_cast<Footprint_Blueprint *>(blueprint->Get_Footprint()) : nullptr;
  // With no footprint there is no perimeter to add, and without a level no id for a new city; the
  // building can still join a city that already covers its cell.
  if (footprint == nullptr || Running_Level() == nullptr) {
    return;
  }
  Placement_Work_State &state = Placement_Work_State::Get();
  void *part = nullptr;
  building.Query_Interface(Server_Spatial::SERVER_SPATIAL_ID, &part);
  const auto *const place = static_cast<Server_Spatial *>(part);
  // The perimeter is the one the accepted placement test left; a building
  // that comes by another road (a finished site) is tested here first.
  if (state.candidate != blueprint && place != nullptr &&
      !Check_Placement(*blueprint, place->position, place->heading, true)) {
    Diagnostic_Trace("Civic building %d no longer fits its city's rules: its city does not grow\n",
                     building.Network_Id());
    return;
  }
  // A footprint that stays within the cities changes no perimeter, so neither walls nor plan are
  // touched.
  if (!footprint->Extends_Beyond_Cities_Server(blueprint->Get_Building_Type(), Network_Id())) {
    return;
  }
  const Footprint_Placement_State &perimeter = Footprint_Placement_State::Get();
  // Copied because the state is shared: a footprint computed during the steps below could replace
  // the corners while they are still needed.
  const Tile_Coordinate min = perimeter.wallEndA;
  const Tile_Coordinate max = perimeter.wallEndB;
  if (Server_City *const city = Extend_City(min, max)) {
    // Lists the walls inside the new rectangle, then demolishes them. Their footprints are gone
    // before the new wall is planned; their destruction waits for Join_Civic_Building.
    city->For_Each_Inner_Cell(min, max);
    city->Demolish_Walls();
  }
  Building_Blueprint *const gatehouse = wallLayout->Piece(Wall::GATEHOUSE);
  if (state.gatehousePlanned && state.createGatehouse && gatehouse != nullptr) {
    // The gatehouse's cells leave the queue before the plan is built, so no wall piece is put
    // where the gatehouse is about to stand.
    wallLayout->Unqueue_Cells(gatehouseTiles);
    wallLayout->Build_Plan();
    if (auto *const player = dynamic_cast<Server_Player *>(this)) {
      player->Create_Owned_Object(gatehouse, gatehousePosition,
                                  {place != nullptr ? place->pitch : 0.0f, place != nullptr ? place->heading : 0.0f});
    }
  } else {
    wallLayout->Build_Plan();
  }
  // Layout and gatehouse footprint are emptied so that nothing of this extension carries over into
  // the next one.
  wallLayout->Reset();
  if (gatehouse != nullptr && gatehouse->Get_Footprint() != nullptr) {
    gatehouse->Get_Footprint()->Clear_Tiles();
  }
}

// With cities A, B and C touched, B and C are merged into A, and A then gets the new rectangle
// unless its border covers it already. With none touched a new city is made. The result is null if
// the first one is no Server_City or a new city cannot be made.
Server_City *Server_City_Manager::Extend_City(const Tile_Coordinate min, const Tile_Coordinate max) {
  const std::vector<City *> touched = Placement_Work_State::Get().touchedCities;
  if (touched.empty()) {
    return New_City(min.x, min.z, max.x, max.z);
  }
  auto *const survivor = dynamic_cast<Server_City *>(touched.front());
  if (survivor == nullptr) {
    return nullptr;
  }
  for (size_t i = 1; i < touched.size(); ++i) {
    if (auto *const other = dynamic_cast<Server_City *>(touched[i])) {
      Merge_City(*other, *survivor);
    }
  }
  if (!survivor->Covers_Border(min.x, min.z, max.x, max.z)) {
    survivor->Add_Rectangle_Corners(min, max);
  }
  return survivor;
}

Server_City *Server_City_Manager::New_City(const int16_t x0, const int16_t z0, const int16_t x1, const int16_t z1) {
  Server_Level *const level = Running_Level();
  if (level == nullptr) {
    return nullptr;
  }
  const int32_t id = level->Take_Network_Id();
  auto *const city = new Server_City(id, City_Blueprint::Registry.Find_By_Name(NEW_CITY_BLUEPRINT));
  // The perimeter comes before adoption and announcement: a refused city can be deleted while no
  // one refers to it yet, and an accepted one is announced with its rectangle in place.
  if (!city->Add_Rectangle_Bounds(x0, z0, x1, z1)) {
    delete city;
    return nullptr;
  }
  Adopt(city);
  if (Server *const server = Server::Instance()) {
    server->Announce_Object(*city);
  }
  return city;
}

// The members' moves are registered with the server, while the rectangles pass over at once. The
// merged city is not deleted here; it goes through Server_City::Release_Member when its last
// building leaves.
void Server_City_Manager::Merge_City(Server_City &from, Server_City &into) {
  if (Server *const server = Server::Instance()) {
    for (const std::vector<Server_Side_Object *> *const list :
         {&from.Buildings(), &from.Building_Markers(), &from.Characters()}) {
      for (Server_Side_Object *const member : *list) {
        server->Register_Transfer(member, &into);
      }
    }
  }
  // A copy: the survivor may be the city merged, if a caller asks so.
  const std::vector<Tile_Rect> rectangles = from.Rectangles();
  for (const Tile_Rect &rect : rectangles) {
    // Goes through the override in Server_City, so the survivor's replica hears of each rectangle
    // it accepts.
    into.Add_Rectangle_Corners({rect.x0, rect.z0}, {rect.x1, rect.z1});
  }
}
