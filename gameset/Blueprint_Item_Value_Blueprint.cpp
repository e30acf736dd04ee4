/*
 * Reads an item and then a blueprint, and answers each evaluation with that blueprint's starting
 * amount of the item, ignoring the context object.
 */
#include "gameset/Blueprint_Item_Value_Blueprint.h"

#include "gameset/Game_Set.h"
#include "gameset/Item_Bearer_Blueprint.h"
#include "gameset/Item_Declaration_Registry.h"

Blueprint_Item_Value_Blueprint::Blueprint_Item_Value_Blueprint(Text_File_Parser &parser) {
  item = Item_Declaration_Registry::Parse_Item_Index(parser);
  const Game_Set *const gameSet = Game_Set::Get_Current();
  if (item < 0 || gameSet == nullptr) {
    OK = false;
    return;
  }
  // The cast gives null both for a reference that found nothing and for a blueprint of a kind that
  // bears no items.
  bearer = dynamic_cast<const Item_Bearer_Blueprint *>(gameSet->Parse_Blueprint_Reference(parser));
  if (bearer == nullptr) {
    OK = false;
  }
}

// Call it only on a valid blueprint, since bearer is null after a failed read; the same goes for
// Describe.
float Blueprint_Item_Value_Blueprint::Value() const { return bearer->Get_Starting_Amount(item); }

float Blueprint_Item_Value_Blueprint::Evaluate_Server(Server_Side_Object &) const { return Value(); }

float Blueprint_Item_Value_Blueprint::Evaluate_Client(Client_Side_Object &) const { return Value(); }

std::string Blueprint_Item_Value_Blueprint::Describe() const {
  return std::string("BLUEPRINT_ITEM_VALUE ") + bearer->Get_Type_Name() + " '" + bearer->Get_Name() + "'";
}
