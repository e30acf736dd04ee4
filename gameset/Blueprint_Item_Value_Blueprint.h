#pragma once

#include "gameset/Value_Determination_Blueprint.h"

#include <cstdint>

class Item_Bearer_Blueprint;

// BLUEPRINT_ITEM_VALUE, a quoted item name and a blueprint reference: what
// objects of that blueprint start with of the item, whatever the context.
// Invalid for an undeclared item or a reference to no item-bearing kind.
class Blueprint_Item_Value_Blueprint : public Value_Determination_Blueprint {
 public:
  explicit Blueprint_Item_Value_Blueprint(Text_File_Parser &parser);

  float Evaluate_Server(Server_Side_Object &context) const override;
  float Evaluate_Client(Client_Side_Object &context) const override;
  std::string Describe() const override;

 private:
  float Value() const;

  int16_t item = -1;
  const Item_Bearer_Blueprint *bearer = nullptr;
};
