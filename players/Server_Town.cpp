/*
 * Ties a town to one rural centre and moves the town to wherever that centre is when it is
 * adopted. The centre pointer is set in Adopt and cleared in Release_Member, and both still go
 * through the settlement's own bookkeeping of members. Searches and interface queries are answered
 * for the town itself first, and otherwise passed on to the settlement.
 */
#include "players/Server_Town.h"

#include "clientserver/Server_Subordinate_Finder.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Object_Class_Code.h"
#include "gameset/Town_Blueprint.h"

namespace {

bool Server_Town_Is_Rural_Centre(Server_Side_Object &object) {
  void *part = nullptr;
  if (!object.Query_Interface(Server_Side_Object::SERVER_BUILDING_ID, &part)) {
    return false;
  }
  const auto *const manifestation = dynamic_cast<const Server_Manifestation *>(&object);
  const auto *const building =
      manifestation != nullptr ? dynamic_cast<const Building_Blueprint *>(manifestation->Blueprint()) : nullptr;
  return building != nullptr && building->Get_Building_Type() == Building_Blueprint::RURAL_CENTER;
}

}  // namespace

Server_Town::Server_Town(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), Server_Settlement(networkId, blueprint) {}

bool Server_Town::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_TOWN_ID) {
    *part = this;
    return true;
  }
  return Server_Settlement::Query_Interface(interfaceId, part);
}

bool Server_Town::Finder_Filter(const Server_Subordinate_Finder &filter, std::list<Server_Side_Object *> &results) {
  if (filter.Object_Class() != OBJECT_CLASS_TOWN) {
    return Server_Settlement::Finder_Filter(filter, results);
  }
  if (Is_Disabled() || Is_Terminated()) {
    return false;
  }
  // Calls the base object's filter directly, stepping over the settlement's, so the town is tested
  // and not its members.
  return Server_Side_Object::Finder_Filter(filter, results);
}

bool Server_Town::Adopt(Server_Side_Object *const object) {
  if (object == nullptr || object == this || !Server_Town_Is_Rural_Centre(*object)) {
    return Server_Settlement::Adopt(object);
  }
  // Refuses a second rural centre before anything is changed; adopting the present centre again
  // passes and takes its place and heading anew.
  if (centre != nullptr && centre != object) {
    return false;
  }
  Take_Member(Building_List(), *object);
  centre = object;
  void *part = nullptr;
  if (object->Query_Interface(SERVER_SPATIAL_ID, &part)) {
    const auto &place = *static_cast<Server_Spatial *>(part);
    Set_Position(place.position, true);
    Set_Heading(place.pitch, place.heading, true);
  }
  return true;
}

// The town raises On Last Subordinate Released as any settlement does when
// its last building leaves, centre or not: a town of no buildings and no
// people is as empty as a city of none.
void Server_Town::Release_Member(Server_Side_Object *const member) {
  // Cleared before the settlement lets the member go, so code run by that release already sees no
  // centre.
  if (member == centre) {
    centre = nullptr;
  }
  Server_Settlement::Release_Member(member);
}

void Server_Town::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  if (dynamic_cast<Town_Blueprint *>(newBlueprint) == nullptr) {
    return;
  }
  Store_Item_Blueprint(newBlueprint);
  Server_Settlement::Set_Blueprint(newBlueprint);
}

bool Server_Town::Write_Block(Text_File_Writer &writer) {
  const bool members = Server_Settlement::Write_Block(writer);
  // The base lines come first in this expression, so they are written even when the settlement's
  // block failed.
  return Server_Persistent::Write_Block(writer) && members;
}
