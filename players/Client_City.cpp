/*
 * Builds a city's perimeter from packets and keeps two building lists beside the settlement's
 * members. Civic centres follow membership, entering in Add_Member and leaving with the member.
 * The wall list is temporary: Visit_Cell fills it, Show_Wall_Highlight acts on what it holds, and
 * Release_Buildings empties it. Each listed wall carries a back reference under Wall_Reason, so
 * entry and reference must come and go together.
 */
#include "players/Client_City.h"

#include "clientserver/Client.h"
#include "clientserver/Client_Object_Finder.h"
#include "clientserver/Client_Object_Parts.h"
#include "clientserver/Network_Packet.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/City_Blueprint.h"
#include "gameset/Object_Class_Code.h"
#include "gameset/Placement_Check_Services.h"
#include "objects/Client_Building.h"
#include "v/Structures/Renderable.h"

#include <algorithm>

namespace {

int32_t Wall_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Client City Wall");
  return reason;
}

constexpr uint32_t WALL_HIGHLIGHT = 0xFFFF0000u;
// Each rectangle is four 16-bit corners.
constexpr uint64_t RECTANGLE_BITS = 64;

// Gives -1 when the object has no manifestation or its blueprint is not a building's.
int32_t Client_City_Building_Type_Of(Client_Side_Object &building) {
  const Client_Manifestation *const manifestation =
      Part_Of<Client_Manifestation>(building, Client_Manifestation::CLIENT_MANIFESTATION_ID);
  const auto *const blueprint =
      manifestation != nullptr ? dynamic_cast<const Building_Blueprint *>(manifestation->Blueprint()) : nullptr;
  return blueprint != nullptr ? blueprint->Get_Building_Type() : -1;
}

// Relies on the order of the building types: one numbered between WALL and GATEHOUSE counts as a
// wall here.
bool Is_Wall_Type(const int32_t type) {
  return type >= Building_Blueprint::WALL && type <= Building_Blueprint::GATEHOUSE;
}

}  // namespace

Client_City::Client_City(const int32_t networkId, City_Blueprint *const blueprint)
    : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint),
      Client_Settlement(networkId, blueprint) {}

Client_City::~Client_City() { Release_Buildings(); }

bool Client_City::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_CITY_ID) {
    *part = this;
    return true;
  }
  return Client_Settlement::Query_Interface(interfaceId, part);
}

// The error is tested once, after all four reads, so on false the rectangle may be part filled and
// must not be used.
bool Client_City::Read_Rectangle(Network_Packet &packet, Tile_Rect &rect) {
  for (int16_t *const corner : {&rect.x0, &rect.z0, &rect.x1, &rect.z1}) {
    packet.Read_Bytes(corner, 2);
  }
  return !packet.Has_Error();
}

bool Client_City::Read_Creation_State(Network_Packet &packet) {
  if (!Client_Settlement::Read_Creation_State(packet)) {
    return false;
  }
  const int32_t count = packet.Read_Int32();
  // The count is held against the unread bits before the loop: 3 rectangles need 192 bits, so 191
  // left refuses the state. A negative count is refused before the cast could make it huge, and
  // the 64-bit product cannot overflow. Zero passes.
  if (packet.Has_Error() || count < 0 ||
      static_cast<uint64_t>(count) * RECTANGLE_BITS > packet.Stream().Unread_Bit_Count()) {
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    Tile_Rect rect;
    if (!Read_Rectangle(packet, rect)) {
      return false;
    }
    Add_Rectangle_Bounds(rect.x0, rect.z0, rect.x1, rect.z1);
  }
  return true;
}

bool Client_City::Handle_Message(const uint8_t type, Network_Packet &packet) {
  if (type != MESSAGE_RECTANGLE_ADDED) {
    return Client_Settlement::Handle_Message(type, packet);
  }
  Tile_Rect rect;
  if (!Read_Rectangle(packet, rect)) {
    return false;
  }
  // A rectangle that is not added still counts as a handled message; only a read error gives
  // false.
  Try_Add_Rectangle(rect);
  return true;
}

bool Client_City::Collect_If_Matches(const Client_Object_Finder &finder, std::list<Client_Side_Object *> &result) {
  if (Disable_Count() != 0 || Is_Destroyed()) {
    return false;
  }
  if (finder.Object_Class() == OBJECT_CLASS_CITY) {
    return Client_Side_Object::Collect_If_Matches(finder, result);
  }
  return Collect_From_Members(finder, result);
}

bool Client_City::Add_Member(Client_Side_Object *const object) {
  if (object == nullptr || !Has_Part(*object, Client_Building::CLIENT_BUILDING_ID)) {
    return Client_Settlement::Add_Member(object);
  }
  // Joining comes first, so a building that Join refuses never reaches the civic centre list.
  if (!Join(*object)) {
    return false;
  }
  if (Client_City_Building_Type_Of(*object) == Building_Blueprint::CIVIC_CENTER) {
    civicCentres.push_back(object);
  }
  return true;
}

void Client_City::Release_Member(Client_Side_Object *const object) {
  const auto centre = std::find(civicCentres.begin(), civicCentres.end(), object);
  if (centre != civicCentres.end()) {
    civicCentres.erase(centre);
  }
  Client_Settlement::Release_Member(object);
}

// The cast also fails for null, so a null blueprint leaves the present one in place.
void Client_City::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  if (dynamic_cast<City_Blueprint *>(newBlueprint) != nullptr) {
    Client_Settlement::Set_Blueprint(newBlueprint);
  }
}

// The reason tells whose reference is ending. The civic centre list takes no references of its
// own, so it is pruned on the settlement's; a wall reference removes just the wall entry and is
// then given back.
bool Client_City::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  if (reason != Wall_Reason()) {
    // A civic centre deleted by other means leaves the list with the
    // settlement's.
    std::erase_if(civicCentres, [target](Client_Side_Object *centre) {
      return static_cast<Safe_Reference_Target *>(centre) == target;
    });
    return Client_Settlement::Release_Safe_Reference(target, reason);
  }
  for (auto wall = walls.begin(); wall != walls.end(); ++wall) {
    if (static_cast<Safe_Reference_Target *>(*wall) == target) {
      walls.erase(wall);
      target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
      return true;
    }
  }
  return Report_Unknown_Safe_Reference(reason);
}

void Client_City::Visit_Cell(const Tile_Coordinate cell) {
  Placement_Check_Services *const services = Placement_Check_Services::Get();
  const Client *const client = Client::Instance();
  if (services == nullptr || client == nullptr) {
    return;
  }
  for (const Placement_Occupant &occupant : services->Get_Occupants(Placement_Check_Services::CLIENT, cell)) {
    if (occupant.building == nullptr || !Is_Wall_Type(occupant.building->Get_Building_Type())) {
      continue;
    }
    Client_Side_Object *const building = client->Find_Object(occupant.networkId);
    // The same building can stand on several visited cells; Has_Wall keeps it to one entry and one
    // back reference, matching the single release in Release_Buildings.
    if (building != nullptr && building->Controller() == Controller() && !Has_Wall(building)) {
      walls.push_back(building);
      building->Add_Back_Reference(this, Wall_Reason(), __LINE__, __FILE__);
    }
  }
}

bool Client_City::Try_Add_Rectangle(const Tile_Rect &rect) { return Add_Rectangle(rect, true); }

bool Client_City::Has_Wall(const Client_Side_Object *const building) const {
  return std::find(walls.begin(), walls.end(), building) != walls.end();
}

void Client_City::Release_Buildings() {
  // The list is emptied before any reference is given back, so a call back into the city during
  // the loop cannot disturb the iteration.
  const std::vector<Client_Side_Object *> held = std::move(walls);
  walls.clear();
  for (Client_Side_Object *const building : held) {
    building->Release_Back_Reference(this, Wall_Reason(), __LINE__, __FILE__);
  }
}

void Client_City::Show_Wall_Highlight(const bool on) {
  for (Client_Side_Object *const building : walls) {
    Renderable *const model = Part_Of<Renderable>(*building, Renderable::INTERFACE_ID);
    if (model == nullptr) {
      continue;
    }
    if (on) {
      model->tint = Colour{WALL_HIGHLIGHT};
    }
    // LIT runs opposite to the highlight. Switching off restores LIT but leaves the tint value,
    // and reaches only buildings still in the list, so it must come before Release_Buildings.
    model->Set_Flag(Renderable::LIT, !on);
  }
}
