/*
 * Sorts the objects that belong to a settlement into three lists by kind and keeps them in step
 * with it. Objects enter through Join and leave through Leave, or through Release_Safe_Reference,
 * which goes by the reference target instead of the kind. A change of controller, an enable or a
 * disable acts on the settlement first and then on a snapshot of its members. Searches go to the
 * lists that fit the finder's class, while messages and state updates go to one of the two base
 * classes.
 */
#include "players/Client_Settlement.h"

#include "clientserver/Client_Object_Finder.h"
#include "clientserver/Client_Object_Parts.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "gameset/Object_Class_Code.h"
#include "objects/Client_Building.h"
#include "objects/Client_Building_Marker.h"
#include "objects/Client_Character.h"

namespace {

// Registered once, on the first call. The three lists share this reason, so it tells a member
// reference from other references but not which list holds it.
int32_t Settlement_Member_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Client Settlement Member");
  return reason;
}

}  // namespace

Client_Settlement::Client_Settlement(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Client_Side_Object(networkId),
      Client_Manifestation(networkId, blueprint),
      Client_Order_Processor(networkId, blueprint),
      Client_Spatial(networkId),
      buildings(*this, Settlement_Member_Reason()),
      buildingMarkers(*this, Settlement_Member_Reason()),
      characters(*this, Settlement_Member_Reason()) {}

// The members are deleted in the body, while the lists still exist. A virtual call back to the
// settlement during this reaches this class's methods, no longer those of a derived class.
Client_Settlement::~Client_Settlement() {
  buildings.Delete_All();
  buildingMarkers.Delete_All();
  characters.Delete_All();
}

bool Client_Settlement::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_SETTLEMENT_ID) {
    *part = this;
    return true;
  }
  // For an id that both bases know, the order processor's answer wins.
  return Client_Order_Processor::Query_Interface(interfaceId, part) ||
         Client_Spatial::Query_Interface(interfaceId, part);
}

bool Client_Settlement::Read_Creation_State(Network_Packet &packet) {
  // Each call consumes its part of the packet, so this order is the packet's layout. The first
  // failure leaves the later parts unread.
  return Client_Spatial::Read_Creation_State(packet) && Client_Side_Object::Read_Creation_State(packet) &&
         Read_Items(packet) && Read_Members(packet);
}

bool Client_Settlement::Handle_Message(const uint8_t type, Network_Packet &packet) {
  return Client_Order_Processor::Handle_Message(type, packet);
}

bool Client_Settlement::Handle_Message_80(Network_Packet &packet) { return Client_Spatial::Handle_Message_80(packet); }

bool Client_Settlement::Handle_State_Update(Network_Packet &packet, const uint8_t type) {
  if (type == UPDATE_ITEMS) {
    return Client_Order_Processor::Handle_State_Update(packet, type);
  }
  return Client_Spatial::Handle_State_Update(packet, type);
}

bool Client_Settlement::Offer_To(const Client_Member_List &members, const Client_Object_Finder &finder,
                                 std::list<Client_Side_Object *> &result) {
  bool found = false;
  // Loops over a copy, so a change to the list during a member's answer does not disturb the
  // iteration.
  for (Client_Side_Object *const member : std::vector<Client_Side_Object *>(members.Items())) {
    // The call stands left of the || so that members after the first match are still asked.
    found = member->Collect_If_Matches(finder, result) || found;
  }
  return found;
}

bool Client_Settlement::Collect_From_Members(const Client_Object_Finder &finder,
                                             std::list<Client_Side_Object *> &result) {
  switch (finder.Object_Class()) {
    case OBJECT_CLASS_NONE: {
      bool found = Offer_To(characters, finder, result);
      found = Offer_To(buildings, finder, result) || found;
      return Offer_To(buildingMarkers, finder, result) || found;
    }
    case OBJECT_CLASS_CHARACTER:
      return Offer_To(characters, finder, result);
    case OBJECT_CLASS_BUILDING:
      return Offer_To(buildings, finder, result);
    case OBJECT_CLASS_BUILDING_MARKER:
      return Offer_To(buildingMarkers, finder, result);
    default:
      return false;
  }
}

bool Client_Settlement::Collect_If_Matches(const Client_Object_Finder &finder,
                                           std::list<Client_Side_Object *> &result) {
  // The settlement never adds itself to the results, only its members are asked.
  return Disable_Count() == 0 && !Is_Destroyed() && Collect_From_Members(finder, result);
}

Client_Member_List *Client_Settlement::List_For(Client_Side_Object &object) {
  // The first matching part decides, so an object with both a marker and a building part would be
  // listed as a marker.
  if (Has_Part(object, Client_Building_Marker::CLIENT_BUILDING_MARKER_ID)) {
    return &buildingMarkers;
  }
  if (Has_Part(object, Client_Character::CLIENT_CHARACTER_ID)) {
    return &characters;
  }
  if (Has_Part(object, Client_Building::CLIENT_BUILDING_ID)) {
    return &buildings;
  }
  return nullptr;
}

bool Client_Settlement::Join(Client_Side_Object &object) {
  Client_Member_List *const list = List_For(object);
  // Refusing a listed object keeps it from being entered twice; its controller and owner stay
  // untouched.
  if (list == nullptr || list->Contains(&object)) {
    return false;
  }
  if (object.Controller() != Controller()) {
    object.Set_Controller(Controller());
  }
  object.Set_Owner(this);
  list->Append(&object);
  return true;
}

bool Client_Settlement::Leave(Client_Side_Object &object) {
  // The list is found by the object's parts, so the object must still answer for its kind here.
  Client_Member_List *const list = List_For(object);
  return list != nullptr && list->Remove(&object);
}

bool Client_Settlement::Add_Member(Client_Side_Object *const object) {
  return object != nullptr && Join(*object);
}

void Client_Settlement::Release_Member(Client_Side_Object *const object) {
  if (object != nullptr) {
    Leave(*object);
  }
}

void Client_Settlement::Set_Controller(Client_Side_Object *const player) {
  Client_Manifestation::Set_Controller(player);
  for (Client_Side_Object *const member : Members()) {
    member->Set_Controller(player);
  }
}

// Every disable reached the members, so every enable that lowered the
// settlement's count goes on to them: members enabled only when the count
// reached 0 would stay disabled after two disables.
bool Client_Settlement::Enable() {
  if (!Client_Side_Object::Enable()) {
    return false;
  }
  for (Client_Side_Object *const member : Members()) {
    member->Enable();
  }
  return true;
}

void Client_Settlement::Disable() {
  Client_Side_Object::Disable();
  // A member also disabled on its own stays disabled when the settlement is enabled again, since
  // each disable needs its own enable.
  for (Client_Side_Object *const member : Members()) {
    member->Disable();
  }
}

bool Client_Settlement::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  if (reason != Settlement_Member_Reason()) {
    return Client_Order_Processor::Release_Safe_Reference(target, reason);
  }
  // Stops at the first list that held the target; a target in none of them is reported.
  return buildings.Forget(target) || buildingMarkers.Forget(target) || characters.Forget(target) ||
         Report_Unknown_Safe_Reference(reason);
}

void Client_Settlement::Refresh_Member_Sight() {
  // Building markers are left out, and members without a spatial part are skipped.
  for (const Client_Member_List *const list : {&characters, &buildings}) {
    for (Client_Side_Object *const member : list->Items()) {
      if (Client_Spatial *const spatial = Part_Of<Client_Spatial>(*member, CLIENT_SPATIAL_ID)) {
        spatial->Refresh_Sight_Area();
      }
    }
  }
}

Vec3<float> Client_Settlement::Reference_Point() const {
  // Works on a copy, so the settlement itself stays put: a place at height 12 gives a point at 42.
  Vec3<float> point = Position();
  point.y += MARKER_HEIGHT;
  return point;
}

// Returns a new vector, so callers can loop over it while the lists change. With 2 buildings, 1
// marker and 3 characters, the characters start at index 3.
std::vector<Client_Side_Object *> Client_Settlement::Members() const {
  std::vector<Client_Side_Object *> all = buildings.Items();
  all.insert(all.end(), buildingMarkers.Items().begin(), buildingMarkers.Items().end());
  all.insert(all.end(), characters.Items().begin(), characters.Items().end());
  return all;
}
