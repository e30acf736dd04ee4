/*
 * Keeps the town's pointer to its centre in step with its membership. A rural centre that joins
 * becomes the centre and gives the town its position; Release_Member and Release_Safe_Reference
 * clear the pointer before the settlement does its own part. Searches and interface queries are
 * answered here for the town itself and otherwise passed on.
 */
#include "players/Client_Town.h"

#include "clientserver/Client_Object_Finder.h"
#include "clientserver/Client_Object_Parts.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Object_Class_Code.h"
#include "gameset/Town_Blueprint.h"
#include "objects/Client_Building.h"

namespace {

// An object without a manifestation, or whose blueprint is not a building's, simply counts as no
// rural centre.
bool Client_Town_Is_Rural_Centre(Client_Side_Object &building) {
  const Client_Manifestation *const manifestation =
      Part_Of<Client_Manifestation>(building, Client_Manifestation::CLIENT_MANIFESTATION_ID);
  const auto *const blueprint =
      manifestation != nullptr ? dynamic_cast<const Building_Blueprint *>(manifestation->Blueprint()) : nullptr;
  return blueprint != nullptr && blueprint->Get_Building_Type() == Building_Blueprint::RURAL_CENTER;
}

}  // namespace

Client_Town::Client_Town(const int32_t networkId, Town_Blueprint *const blueprint)
    : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint),
      Client_Settlement(networkId, blueprint) {}

bool Client_Town::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_TOWN_ID) {
    *part = this;
    return true;
  }
  return Client_Settlement::Query_Interface(interfaceId, part);
}

bool Client_Town::Collect_If_Matches(const Client_Object_Finder &finder, std::list<Client_Side_Object *> &result) {
  // Tested before either branch, so a disabled or destroyed town hides its members from the search
  // as well.
  if (Disable_Count() != 0 || Is_Destroyed()) {
    return false;
  }
  if (finder.Object_Class() == OBJECT_CLASS_TOWN) {
    return Client_Side_Object::Collect_If_Matches(finder, result);
  }
  return Collect_From_Members(finder, result);
}

bool Client_Town::Add_Member(Client_Side_Object *const object) {
  if (object == nullptr) {
    return false;
  }
  if (!Has_Part(*object, Client_Building::CLIENT_BUILDING_ID) || !Client_Town_Is_Rural_Centre(*object)) {
    return Join(*object);
  }
  // Refused before Join, so a second centre never becomes a member; adding the present centre
  // again goes on to Join.
  if (centre != nullptr && centre != object) {
    return false;
  }
  if (!Join(*object)) {
    return false;
  }
  // Set only once Join has succeeded, so a building that was turned away is not kept as the
  // centre.
  centre = object;
  if (const Client_Spatial *const place = Part_Of<Client_Spatial>(*object, CLIENT_SPATIAL_ID)) {
    Set_Place(place->Position());
  }
  return true;
}

void Client_Town::Release_Member(Client_Side_Object *const object) {
  if (object != nullptr && object == centre) {
    centre = nullptr;
  }
  Client_Settlement::Release_Member(object);
}

void Client_Town::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  if (dynamic_cast<Town_Blueprint *>(newBlueprint) != nullptr) {
    Client_Settlement::Set_Blueprint(newBlueprint);
  }
}

bool Client_Town::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  if (centre != nullptr && static_cast<Safe_Reference_Target *>(centre) == target) {
    centre = nullptr;
  }
  return Client_Settlement::Release_Safe_Reference(target, reason);
}
