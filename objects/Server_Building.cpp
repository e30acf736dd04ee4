#include "objects/Server_Building.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Server.h"
#include "core/Text_File_Parser.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Footprint_Blueprint.h"
#include "gameset/Footprint_Placement_State.h"
#include "orders/Order_Keywords.h"
#include "terrain/Server_Landscape.h"

#include <array>

Server_Building::Server_Building(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), Server_Unit(networkId, blueprint) {}

Server_Building::~Server_Building() {
  Remove_Footprint();
  Release_Target();
}

bool Server_Building::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_BUILDING_ID) {
    *part = this;
    return true;
  }
  return Server_Unit::Query_Interface(interfaceId, part);
}

int32_t Server_Building::Target_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Default Order Target");
  return reason;
}

// A target that goes away leaves the rest of the parameters standing.
bool Server_Building::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  if (reason != Target_Reason()) {
    return Server_Unit::Release_Safe_Reference(target, reason);
  }
  // The target may be part way through its destruction: only the target
  // it gave is still sound.
  if (defaultOrderParameters != nullptr) {
    defaultOrderParameters->serverObject = nullptr;
    defaultOrderParameters->objectId = -1;
  }
  target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
  return true;
}

void Server_Building::Release_Target() {
  if (defaultOrderParameters == nullptr || defaultOrderParameters->serverObject == nullptr) {
    return;
  }
  defaultOrderParameters->serverObject->Release_Back_Reference(this, Target_Reason(), __LINE__, __FILE__);
  defaultOrderParameters->serverObject = nullptr;
  defaultOrderParameters->objectId = -1;
}

void Server_Building::Hold_Target(Server_Side_Object *const target) {
  defaultOrderParameters->serverObject = target;
  defaultOrderParameters->objectId = target != nullptr ? target->Network_Id() : -1;
  if (target != nullptr) {
    target->Add_Back_Reference(this, Target_Reason(), __LINE__, __FILE__);
  }
}

void Server_Building::Resolve_References() {
  Server_Unit::Resolve_References();
  if (defaultOrderParameters == nullptr || defaultOrderParameters->objectId < 0) {
    return;
  }
  const Server *const server = Server::Instance();
  Hold_Target(server != nullptr ? server->Find_Object(defaultOrderParameters->objectId) : nullptr);
}

bool Server_Building::Write_Block(Text_File_Writer &writer) {
  if (defaultOrderParameters != nullptr) {
    defaultOrderParameters->Write_Text(writer);
  }
  return Server_Unit::Write_Block(writer);
}

bool Server_Building::Read_Keyword(Text_File_Parser &parser) {
  if (parser.Get_Keyword() != Order_Keywords::PARAM_BLOCK) {
    return Server_Unit::Read_Keyword(parser);
  }
  if (defaultOrderParameters != nullptr || !Keeps_Default_Order_Parameters()) {
    Order_Parameters passedOver;
    passedOver.Read_Text(parser);
    return true;
  }
  defaultOrderParameters = std::make_unique<Order_Parameters>();
  defaultOrderParameters->Read_Text(parser);
  return true;
}

bool Server_Building::Keeps_Default_Order_Parameters() const {
  const auto *const building = dynamic_cast<const Building_Blueprint *>(Blueprint());
  if (building == nullptr || building->Get_Footprint() == nullptr) {
    return false;
  }
  switch (building->Get_Building_Type()) {
    case Building_Blueprint::WALL:
    case Building_Blueprint::WALL_CORNER_IN:
    case Building_Blueprint::WALL_CORNER_OUT:
    case Building_Blueprint::WALL_CROSSROADS:
    case Building_Blueprint::GATEHOUSE:
    case Building_Blueprint::TOWER:
    case Building_Blueprint::TOWER_CORNER_IN:
    case Building_Blueprint::TOWER_CORNER_OUT:
      return false;
    default:
      return true;
  }
}

void Server_Building::Set_Default_Order_Parameters(const Order_Parameters &parameters) {
  if (!Keeps_Default_Order_Parameters()) {
    return;
  }
  Release_Target();
  defaultOrderParameters = std::make_unique<Order_Parameters>(parameters);
  Hold_Target(parameters.serverObject);
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  packet.Write_Bytes(&MESSAGE_DEFAULT_ORDER_PARAMETERS, 1);
  defaultOrderParameters->Write_Packet(packet);
  Send_Packet(packet);
}

Footprint_Blueprint *Server_Building::Footprint() {
  auto *const building = dynamic_cast<Building_Blueprint *>(Blueprint());
  return building != nullptr ? building->Get_Footprint() : nullptr;
}

// The footprint's tiles follow the building's position less the footprint's
// origin, turned with the building.
void Server_Building::Start() {
  Server_Unit::Start();
  Leave_Tiles();
  Place_Footprint();
}

void Server_Building::Compute_Footprint_Tiles(Footprint_Blueprint &footprint) {
  Vec3<float> at = position;
  footprint.Remove_Origin_Offset(at, heading);
  footprint.Compute_Tiles(at, heading);
}

void Server_Building::Place_Footprint() {
  Footprint_Blueprint *const footprint = Footprint();
  Server_Landscape *const landscape = Server_Landscape::Current();
  if (footprintLaid || footprint == nullptr || landscape == nullptr) {
    return;
  }
  footprint->Adjust_Wall_Extension(Footprint_Placement_State::Get().wallExtensionStep);
  Compute_Footprint_Tiles(*footprint);
  const std::vector<Tile_Coordinate> &computed = footprint->Get_Computed_Tiles();
  // The states below formation and passable change the path search.
  std::array<std::vector<Tile_Coordinate>, Footprint_Tile::HAS_FORMATION> byState;
  occupiedTiles.clear();
  pathTiles.clear();
  for (size_t i = 0; i < computed.size(); ++i) {
    if (landscape->Get_Tile(computed[i].x, computed[i].z) == nullptr) {
      continue;
    }
    occupiedTiles.push_back(computed[i]);
    const int32_t state = footprint->Get_Tiles()[i].pathfinding;
    if (state >= 0 && state < Footprint_Tile::HAS_FORMATION) {
      byState[static_cast<size_t>(state)].push_back(computed[i]);
      pathTiles.push_back(computed[i]);
    }
  }
  for (size_t state = 0; state < byState.size(); ++state) {
    landscape->Set_Pathfinding_State(byState[state], static_cast<int32_t>(state));
  }
  landscape->Occupy_Footprint(occupiedTiles, this, true);
  footprintLaid = true;
}

void Server_Building::Remove_Footprint() {
  Server_Landscape *const landscape = Server_Landscape::Current();
  if (footprintLaid && landscape != nullptr) {
    landscape->Set_Pathfinding_State(pathTiles, Footprint_Tile::PASSABLE);
    landscape->Occupy_Footprint(occupiedTiles, this, false);
  }
  occupiedTiles.clear();
  pathTiles.clear();
  footprintLaid = false;
}
