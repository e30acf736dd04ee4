/*
 * Builds what the interface reads of an object: its kind and name, fixed at the time of the call,
 * and functions that fetch item values whenever asked. Those functions hold plain pointers to the
 * object and its controller, so they may be called only while both live.
 */
#include "interface/Shown_Object.h"

#include "clientserver/Client_Group.h"
#include "clientserver/Client_Object_Parts.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Manifestor_Blueprint.h"
#include "objects/Client_Building.h"
#include "objects/Client_Character.h"
#include "objects/Client_Container.h"
#include "objects/Client_Item_Bearer.h"

#include <string>
#include <vector>

namespace {

Shown_Object::Items Items_Of(Client_Side_Object *object) {
  // A null object also fails the cast, so an object without a controller yields an empty function,
  // which Player_Item reads as 0.
  const auto *const bearer = dynamic_cast<const Client_Item_Bearer *>(object);
  if (bearer == nullptr) {
    return {};
  }
  return [bearer](const Well_Known_Item_Ids::Item item) { return bearer->Get_Item(Well_Known_Item_Ids::Get(item)); };
}

// A game set may keep a worker's load apart from the stocks it delivers to,
// in items named after them.
Shown_Object::Items Carried_Of(Client_Side_Object *object) {
  const auto *const bearer = dynamic_cast<const Client_Item_Bearer *>(object);
  if (bearer == nullptr) {
    return {};
  }
  using W = Well_Known_Item_Ids;
  struct Carried_Item {
    W::Item item;
    int16_t index;
  };
  // The names are looked up once here and the result is copied into the function, so reading a
  // value needs no search by name.
  std::vector<Carried_Item> found;
  for (const W::Item item : {W::WK_FOOD, W::WK_WOOD, W::WK_GOLD, W::WK_STONE}) {
    const int16_t index = Item_Declaration_Registry::Find_Item_Index(std::string("Carried ") + W::Get_Name(item));
    // A negative index means the game set declares no such item.
    found.push_back({item, index >= 0 ? index : W::Get(item)});
  }
  return [bearer, found](const W::Item item) {
    for (const Carried_Item &each : found) {
      if (each.item == item) {
        return bearer->Get_Item(each.index);
      }
    }
    // Items other than the four stocks are read as they are.
    return bearer->Get_Item(W::Get(item));
  };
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
  // Resolved first, so that kind, name and items all come from the member and not from the
  // formation.
  if (object != nullptr && Has_Part(*object, Client_Group::FORMATION_ID)) {
    const std::vector<Client_Side_Object *> members = Client_Group::Formation_Members(*object);
    object = members.empty() ? nullptr : members.front();
  }
  Shown_Object shown;
  // The kind is stored as part of the test. On this early return the functions stay empty and
  // items read as 0.
  if (object == nullptr || (shown.kind = Kind_Of(*object)) == NONE) {
    return shown;
  }
  if (const auto *const manifestation = dynamic_cast<const Client_Manifestation *>(object)) {
    if (const Manifestor_Blueprint *const blueprint = manifestation->Blueprint()) {
      shown.name = blueprint->Get_Name();
    }
  }
  shown.items = Items_Of(object);
  shown.carried = Carried_Of(object);
  shown.playerItems = Items_Of(object->Controller());
  return shown;
}
