/*
 * Gives the selection groups a table of functions that look into an object's blueprint, items and
 * body. Each function casts to the part it needs and falls back to false, 0 or -1 when the object
 * lacks it, so the groups need not know an object's type before asking. The installer fills the
 * table and hands it over in one call.
 */
#include "players/Client_Group_Rules.h"

#include "clientserver/Client_Group.h"
#include "clientserver/Client_Manifestation.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Order_Processor_Blueprint.h"
#include "gameset/Well_Known_Blueprints.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "objects/Client_Item_Bearer.h"
#include "objects/Client_Physical_Object.h"

namespace {

bool Offers_Formation(Client_Side_Object &object) {
  const auto *const manifestation = dynamic_cast<Client_Manifestation *>(&object);
  // Casting a null blueprint gives null again, so the one test below covers a missing part, a
  // missing blueprint and one of another kind.
  const auto *const blueprint =
      manifestation != nullptr ? dynamic_cast<const Order_Processor_Blueprint *>(manifestation->Blueprint()) : nullptr;
  return blueprint != nullptr && Well_Known_Blueprints::Formation_Command != nullptr &&
         blueprint->Offers_Command(Well_Known_Blueprints::Formation_Command);
}

float Item_Of(Client_Side_Object &object, const Well_Known_Item_Ids::Item item) {
  const auto *const bearer = dynamic_cast<Client_Item_Bearer *>(&object);
  return bearer != nullptr ? bearer->Get_Item(Well_Known_Item_Ids::Get(item)) : 0.0f;
}

int32_t Building_Type(Client_Side_Object &object) {
  void *part = nullptr;
  // Only the yes or no matters here; the part itself is not used. A building without a building
  // blueprint also gives -1.
  if (!object.Query_Interface(Client_Group::BUILDING_ID, &part)) {
    return -1;
  }
  const auto *const manifestation = dynamic_cast<Client_Manifestation *>(&object);
  const auto *const blueprint =
      manifestation != nullptr ? dynamic_cast<const Building_Blueprint *>(manifestation->Blueprint()) : nullptr;
  return blueprint != nullptr ? blueprint->Get_Building_Type() : -1;
}

bool Pickable_And_Selectable(Client_Side_Object &object) {
  const auto *const body = dynamic_cast<Client_Physical_Object *>(&object);
  return body != nullptr && (body->Flags() & Renderable::PICK_TARGET) != 0 && body->Is_Selectable();
}

}  // namespace

void Install_Client_Group_Rules() {
  Client_Group::Object_Rules rules;
  rules.offers_formation = &Offers_Formation;
  // The lambdas fix the item, so that Item_Of fits the one-argument form of the other rules.
  rules.military_value = [](Client_Side_Object &o) { return Item_Of(o, Well_Known_Item_Ids::WK_IM_A_MILITARY_UNIT); };
  rules.peasant_value = [](Client_Side_Object &o) { return Item_Of(o, Well_Known_Item_Ids::WK_I_AM_A_PEASANT); };
  rules.building_type = &Building_Type;
  rules.pickable_and_selectable = &Pickable_And_Selectable;
  Client_Group::Install_Rules(rules);
}
