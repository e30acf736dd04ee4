#include "terrain/Client_Landscape.h"

#include "clientserver/Network_Packet.h"
#include "gameset/Landscape_Blueprint.h"
#include "terrain/Landscape.h"
#include "terrain/Map_Box_Log.h"
#include "terrain/Server_Landscape.h"
#include "terrain/pm_scenario.h"

namespace {

Manifestor_Blueprint *Only_Landscape_Blueprint(Manifestor_Blueprint *const blueprint) {
  return dynamic_cast<Landscape_Blueprint *>(blueprint) != nullptr ? blueprint : nullptr;
}

// The boxes of the maps a remote client loads itself; a scenario keeps the
// log it was first loaded with while it stays registered.
Map_Box_Log &Client_Map_Boxes() {
  static Map_Box_Log boxes;
  return boxes;
}

}  // namespace

Client_Landscape::Client_Landscape(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Client_Side_Object(networkId), Client_Manifestation(networkId, Only_Landscape_Blueprint(blueprint)) {}

Client_Landscape::Client_Landscape(const uint32_t columns, const uint32_t rows)
    : Client_Side_Object(0), Client_Manifestation(0, nullptr), Landscape_Tile_Grid(columns, rows) {}

Client_Landscape::~Client_Landscape() {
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
  if (packet.Has_Error()) {
    return false;
  }
  scenarioName = name;
  current = this;
  Load_Map();
  return true;
}

void Client_Landscape::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  if (Only_Landscape_Blueprint(newBlueprint) != nullptr) {
    Store_Blueprint(newBlueprint);
  }
}

void Client_Landscape::Load_Map() {
  Lay_Tiles(0, 0);
  minimapName.clear();
  if (ownGround != nullptr && Landscape::Current() == ownGround.get()) {
    Landscape::Set_Current(nullptr);
  }
  ownGround.reset();
  // The server of this process built the ground a moment ago; building it
  // again would leave two Landscapes, only one of which the server shapes.
  const Server_Landscape *const server = Server_Landscape::Current();
  Landscape *ground = nullptr;
  if (server != nullptr && server->Map_Loaded() && server->Scenario_Name() == scenarioName &&
      server->Ground() != nullptr && Landscape::Current() == server->Ground()) {
    ground = server->Ground();
  }
  const bool shared = ground != nullptr;
  if (!shared) {
    ownGround = std::make_unique<Landscape>();
    ground = ownGround.get();
    Landscape::Set_Current(ground);
  }
  Scenario_Load_Context context;
  context.boxes = &Client_Map_Boxes();
  // Shared, not read again, when the server holds the scenario.
  pm_scenario &scenario = pm_scenario::Load_Or_Share(scenarioName, context);
  const bool built = shared || (scenario.Is_Loaded() && scenario.Build_Landscape(*ground, 1, false));
  if (built) {
    Lay_Map(scenario, *ground);
    Lay_Lake_Water(*ground);
    minimapName = scenario.Get_Minimap_Name();
  }
  // The replica keeps only its tiles and the ground, so the scenario is
  // given back and goes unless the server still holds it.
  scenario.Release();
  pm_scenario::Free_If_No_Uses(scenarioName);
  if (!built) {
    Landscape::Set_Current(nullptr);
    ownGround.reset();
  }
}
