#include "interface/Shown_Object.h"

#include "clientserver/Client_Group.h"
#include "clientserver/Client_Object_Parts.h"
#include "gameset/Manifestor_Blueprint.h"
#include "objects/Client_Building.h"
#include "objects/Client_Character.h"
#include "objects/Client_Container.h"
#include "objects/Client_Item_Bearer.h"

namespace {

Shown_Object::Items Items_Of(Client_Side_Object *object) {
  const auto *const bearer = dynamic_cast<const Client_Item_Bearer *>(object);
  if (bearer == nullptr) {
    return {};
  }
  return [bearer](const Well_Known_Item_Ids::Item item) { return bearer->Get_Item(Well_Known_Item_Ids::Get(item)); };
}

Shown_Object::Kind Kind_Of(Client_Side_Object &object) {
  if (dynamic_cast<Client_Character *>(&object) != nullptr) {
    return Shown_Object::CHARACTER;
  }
  if (dynamic_cast<Client_Building *>(&object) != nullptr) {
    return Shown_Object::BUILDING;
  }
  if (dynamic_cast<Client_Container *>(&object) != nullptr) {
    return Shown_Object::CONTAINER;
  }
  return Shown_Object::NONE;
}

}  // namespace

Shown_Object Shown_Object::Of(Client_Side_Object *object) {
  if (object != nullptr && Has_Part(*object, Client_Group::FORMATION_ID)) {
    const std::vector<Client_Side_Object *> members = Client_Group::Formation_Members(*object);
    object = members.empty() ? nullptr : members.front();
  }
  Shown_Object shown;
  if (object == nullptr || (shown.kind = Kind_Of(*object)) == NONE) {
    return shown;
  }
  if (const auto *const manifestation = dynamic_cast<const Client_Manifestation *>(object)) {
    if (const Manifestor_Blueprint *const blueprint = manifestation->Blueprint()) {
      shown.name = blueprint->Get_Name();
    }
  }
  shown.items = Items_Of(object);
  shown.playerItems = Items_Of(object->Controller());
  return shown;
}
