#include "players/Client_City_Manager.h"

#include "clientserver/Client.h"
#include "clientserver/Client_Object_Parts.h"
#include "clientserver/Network_Packet.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Placement_Check_Services.h"
#include "players/Client_City.h"

namespace {

int32_t City_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Client City Manager City");
  return reason;
}

Client_City &City_Of(Client_Side_Object &city) { return *Part_Of<Client_City>(city, Client_City::CLIENT_CITY_ID); }

}  // namespace

Client_City_Manager::Client_City_Manager(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint),
      Client_Order_Processor(networkId, blueprint), cities(*this, City_Reason()) {}

Client_City_Manager::~Client_City_Manager() { Delete_All_Cities(); }

bool Client_City_Manager::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_CITY_MANAGER_ID) {
    *part = this;
    return true;
  }
  return Client_Order_Processor::Query_Interface(interfaceId, part);
}

bool Client_City_Manager::Handle_Message(const uint8_t type, Network_Packet &packet) {
  return type == MESSAGE_RECTANGLE_REMOVED ? Read_Rectangle_Removed(packet)
                                           : Client_Order_Processor::Handle_Message(type, packet);
}

// Each city with the cell on an edge loses the first such rectangle.
bool Client_City_Manager::Read_Rectangle_Removed(Network_Packet &packet) {
  Tile_Coordinate cell;
  packet.Read_Bytes(&cell.x, 2);
  packet.Read_Bytes(&cell.z, 2);
  if (packet.Has_Error()) {
    return false;
  }
  for (Client_Side_Object *const city : cities.Items()) {
    City_Of(*city).Remove_Rectangle_At(cell);
  }
  return true;
}

bool Client_City_Manager::Add_City(Client_Side_Object *const object) {
  if (object == nullptr || !Answers(*object, Client_City::CLIENT_CITY_ID) || cities.Contains(object)) {
    return false;
  }
  object->Set_Controller(this);
  object->Set_Owner(this);
  cities.Append(object);
  return true;
}

void Client_City_Manager::Remove_City(Client_Side_Object *const object) { cities.Remove(object); }

bool Client_City_Manager::Add_Member(Client_Side_Object *const object) { return Add_City(object); }

void Client_City_Manager::Release_Member(Client_Side_Object *const object) { Remove_City(object); }

void Client_City_Manager::Delete_All_Cities() { cities.Delete_All(); }

// Every disable reached the cities, so every enable that lowered the
// manager's count goes on to them.
bool Client_City_Manager::Enable() {
  if (!Client_Side_Object::Enable()) {
    return false;
  }
  for (Client_Side_Object *const city : cities.Items()) {
    city->Enable();
  }
  return true;
}

void Client_City_Manager::Disable() {
  Client_Side_Object::Disable();
  for (Client_Side_Object *const city : cities.Items()) {
    city->Disable();
  }
}

bool Client_City_Manager::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  if (reason != City_Reason()) {
    return Client_Order_Processor::Release_Safe_Reference(target, reason);
  }
  return cities.Forget(target) || Report_Unknown_Safe_Reference(reason);
}

City &Client_City_Manager::City_At(const int32_t index) const {
  return City_Of(*cities.Items().at(static_cast<size_t>(index)));
}

// The first building of this player on the tile, as the placement checks
// see the client's tiles.
bool Client_City_Manager::Find_Own_Building_At(const Tile_Coordinate cell, Building_Facts &facts) const {
  Placement_Check_Services *const services = Placement_Check_Services::Get();
  const Client *const client = Client::Instance();
  if (services == nullptr || client == nullptr) {
    return false;
  }
  for (const Placement_Occupant &occupant : services->Get_Occupants(Placement_Check_Services::CLIENT, cell)) {
    const Client_Side_Object *const object = client->Find_Object(occupant.networkId);
    if (occupant.building != nullptr && object != nullptr && object->Controller() == this) {
      facts.type = occupant.building->Get_Building_Type();
      facts.facing = occupant.facing;
      return true;
    }
  }
  return false;
}

bool Client_City_Manager::Has_Building_Of_Type_At(const Tile_Coordinate cell, const int32_t buildingType) const {
  Placement_Check_Services *const services = Placement_Check_Services::Get();
  const Client *const client = Client::Instance();
  if (services == nullptr || client == nullptr) {
    return false;
  }
  for (const Placement_Occupant &occupant : services->Get_Occupants(Placement_Check_Services::CLIENT, cell)) {
    const Client_Side_Object *const object = client->Find_Object(occupant.networkId);
    if (occupant.building != nullptr && object != nullptr && object->Controller() == this &&
        occupant.building->Get_Building_Type() == buildingType) {
      return true;
    }
  }
  return false;
}

void Client_City_Manager::Collect_Enclosed_Walls(const Tile_Coordinate a, const Tile_Coordinate b) {
  for (Client_Side_Object *const city : cities.Items()) {
    Client_City &replica = City_Of(*city);
    replica.Release_Buildings();
    replica.For_Each_Inner_Cell(a, b);
  }
}

int32_t Client_City_Manager::Enclosed_Wall_Count() const {
  int32_t count = 0;
  for (Client_Side_Object *const city : cities.Items()) {
    count += City_Of(*city).Wall_Count();
  }
  return count;
}

void Client_City_Manager::Clear_Wall_Lists() {
  for (Client_Side_Object *const city : cities.Items()) {
    City_Of(*city).Release_Buildings();
  }
}

void Client_City_Manager::Show_Wall_Highlight(const bool on) {
  for (Client_Side_Object *const city : cities.Items()) {
    City_Of(*city).Show_Wall_Highlight(on);
  }
}
