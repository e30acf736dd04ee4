/*
 * Ties the client's landscape replica to a scenario: reading the creation state makes the replica
 * current and loads the map, which settles on a ground, lays tiles and water over it and stands it
 * in the client's scene. The ground is either borrowed from the server in this process or built
 * and owned here, and only an owned one is taken down again. The tile methods then record
 * occupants and pathfinding states, with sight following the first tile of a footprint.
 */
#include "terrain/Client_Landscape.h"

#include "clientserver/Network_Packet.h"
#include "core/CStringTable.h"
#include "terrain/Landscape.h"
#include "terrain/Landscape_display.h"
#include "terrain/Map_Box_Log.h"
#include "terrain/Server_Landscape.h"
#include "terrain/Load_Progress_Network.h"
#include "terrain/pm_scenario.h"
#include "terrain/Client_Sight_Area.h"
#include "v/Structures/Scene_manager.h"

#include <algorithm>
#include <list>

namespace {

// The boxes of the maps a remote client loads itself; a scenario keeps the
// log it was first loaded with while it stays registered.
Map_Box_Log &Client_Map_Boxes() {
  // Static because a scenario may hold on to this log after the Load_Map call that passed it has
  // returned.
  static Map_Box_Log boxes;
  return boxes;
}

}  // namespace

// Being static, it can be called by the constructor while the bases are still being initialised.
Manifestor_Blueprint *Client_Landscape::Only_Landscape_Blueprint(Manifestor_Blueprint *const blueprint) {
  return blueprint != nullptr && blueprintTest != nullptr && blueprintTest(blueprint) ? blueprint : nullptr;
}

Client_Landscape::Client_Landscape(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Client_Side_Object(networkId), Client_Manifestation(networkId, Only_Landscape_Blueprint(blueprint)) {}

Client_Landscape::Client_Landscape(const uint32_t columns, const uint32_t rows)
    : Client_Side_Object(0), Client_Manifestation(0, nullptr), Landscape_Tile_Grid(columns, rows) {}

// The scene is left first, while the ground it shows still exists. ownGround is destroyed only
// after this body, so the current Landscape is cleared here before that pointer would dangle.
Client_Landscape::~Client_Landscape() {
  Detach_From_Scene();
  if (current == this) {
    current = nullptr;
  }
  if (ownGround != nullptr && Landscape::Current() == ownGround.get()) {
    Landscape::Set_Current(nullptr);
  }
}

bool Client_Landscape::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_LANDSCAPE_ID) {
    *part = this;
    return true;
  }
  return Client_Manifestation::Query_Interface(interfaceId, part);
}

bool Client_Landscape::Read_Creation_State(Network_Packet &packet) {
  if (!Client_Side_Object::Read_Creation_State(packet)) {
    return false;
  }
  std::string name;
  packet.Read_String(name);
  // The name goes into the member only after this check, so a state cut short changes neither the
  // scenario name nor the map.
  if (packet.Has_Error()) {
    return false;
  }
  scenarioName = name;
  current = this;
  Load_Map();
  return true;
}

void Client_Landscape::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  // A blueprint that fails the test leaves the stored one in place, whereas the constructor passes
  // null on for it.
  if (Only_Landscape_Blueprint(newBlueprint) != nullptr) {
    Store_Blueprint(newBlueprint);
  }
}

void Client_Landscape::Detach_From_Scene() {
  // The scene is touched only while it is still the installed one and still shows this replica's
  // ground, since another replica may have attached its own. Comparing with clientScene first
  // means a scene that was taken out is not dereferenced.
  if (attachedScene != nullptr && attachedScene == clientScene &&
      attachedScene->Get_Landscape() == static_cast<Scene_manager_landscape *>(ground)) {
    attachedScene->Detach_Landscape();
  }
  attachedScene = nullptr;
}

void Client_Landscape::Load_Map() {
  // Detaching compares the scene's landscape with ground, so it must run before ground is cleared
  // and the old Landscape is freed.
  Detach_From_Scene();
  Lay_Tiles(0, 0);
  minimapName.clear();
  skyFolder.clear();
  ground = nullptr;
  if (ownGround != nullptr && Landscape::Current() == ownGround.get()) {
    Landscape::Set_Current(nullptr);
  }
  ownGround.reset();
  // The server of this process built the ground a moment ago; building it
  // again would leave two Landscapes, only one of which the server shapes.
  const Server_Landscape *const server = Server_Landscape::Current();
  Landscape *shape = nullptr;
  if (server != nullptr && server->Map_Loaded() && server->Scenario_Name() == scenarioName &&
      server->Ground() != nullptr && Landscape::Current() == server->Ground()) {
    shape = server->Ground();
  }
  const bool shared = shape != nullptr;
  if (!shared) {
    ownGround = Landscape_display::Make_Landscape();
    shape = ownGround.get();
    Landscape::Set_Current(shape);
  }
  Scenario_Load_Context context;
  context.materials = Landscape_display::Materials();
  context.rasteriser = Landscape_display::Driver();
  context.boxes = &Client_Map_Boxes();
  context.strings = &Global_String_Table();
  context.network = Load_Progress_Network::Installed();
  // Shared, not read again, when the server holds the scenario.
  pm_scenario &scenario = pm_scenario::Load_Or_Share(scenarioName, context);
  const bool built = shared || (scenario.Is_Loaded() && scenario.Build_Landscape(*shape, 1, false));
  if (built) {
    // The names are copied out here because the scenario may be freed below.
    skyFolder = scenario.Data().skyTexturesDirectory;
    if (clientScene != nullptr) {
      clientScene->Load_Sky(skyFolder);
    }
    Lay_Map(scenario, *shape);
    Lay_Lake_Water(*shape);
    minimapName = scenario.Get_Minimap_Name();
  }
  // The replica keeps only its tiles and the ground, so the scenario is
  // given back and goes unless the server still holds it.
  scenario.Release();
  pm_scenario::Free_If_No_Uses(scenarioName);
  if (!built) {
    // A shared ground counts as built, so this branch only ever drops the Landscape made above,
    // not the server's.
    Landscape::Set_Current(nullptr);
    ownGround.reset();
    return;
  }
  ground = shape;
  if (clientScene != nullptr && clientScene->Attach_Landscape(ground)) {
    attachedScene = clientScene;
  }
}

bool Client_Landscape::By_Network_Id::operator()(const Network_Aware_Object *const a,
                                                 const Network_Aware_Object *const b) const {
  // Two objects with the same id are told apart by address, so the set does not merge them;
  // std::less orders even unrelated pointers.
  if (a->Network_Id() != b->Network_Id()) {
    return a->Network_Id() < b->Network_Id();
  }
  return std::less<const Network_Aware_Object *>()(a, b);
}

void Client_Landscape::Add_Tile_Occupant(Landscape_Tile &tile, Network_Aware_Object *const object, const bool sight) {
  if (!tile.Add_Occupant(object) || !sight) {
    return;
  }
  if (auto *const seeing = dynamic_cast<Client_Sight_Area *>(object)) {
    seeing->Add_Sight_Area();
  }
}

void Client_Landscape::Remove_Tile_Occupant(Landscape_Tile &tile, Network_Aware_Object *const object,
                                            const bool sight) {
  if (!tile.Remove_Occupant(object) || !sight) {
    return;
  }
  if (auto *const seeing = dynamic_cast<Client_Sight_Area *>(object)) {
    seeing->Remove_Sight_Area();
  }
}

void Client_Landscape::Occupy_Footprint(const std::span<const Tile_Coordinate> tiles,
                                        Network_Aware_Object *const object, const bool add) {
  bool first = true;
  for (const Tile_Coordinate &coordinate : tiles) {
    Landscape_Tile *const tile = Get_Tile(coordinate.x, coordinate.z);
    if (tile != nullptr) {
      if (add) {
        Add_Tile_Occupant(*tile, object, first);
      } else {
        Remove_Tile_Occupant(*tile, object, first);
      }
    }
    // Cleared even when the first tile is off the grid: such a footprint gets no sight at all,
    // rather than passing it to the next tile. Removal follows the same rule, so the two stay
    // paired.
    first = false;
  }
}

void Client_Landscape::Set_Pathfinding_State(const std::span<const Tile_Coordinate> tiles, const int32_t state) {
  for (const Tile_Coordinate &coordinate : tiles) {
    if (Landscape_Tile *const tile = Get_Tile(coordinate.x, coordinate.z)) {
      tile->pathfindingState = state;
    }
  }
}

void Client_Landscape::Resettle_Occupants(const std::span<const Tile_Coordinate> tiles) {
  if (ground == nullptr) {
    return;
  }
  For_Occupants_To_Resettle(tiles, [this](Network_Aware_Object *occupant) {
    auto *const replica = dynamic_cast<Client_Side_Object *>(occupant);
    Vec3<float> here;
    if (replica == nullptr || !replica->Place_In_World(here)) {
      return;
    }
    replica->Set_Down_At({here.x, ground->Height_At(false, here.x, here.z), here.z});
  });
}

void Client_Landscape::Find_Objects_In_Tile_Radius(const Vec3<float> &position, const uint32_t rx, const uint32_t rz,
                                                   Object_Set &set) {
  // An object standing on several of these tiles is kept once, since inserting it again changes
  // nothing.
  For_Occupants_Around(position, rx, rz, [&set](Network_Aware_Object *occupant) { set.insert(occupant); });
}
