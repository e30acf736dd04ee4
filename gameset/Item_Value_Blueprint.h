#pragma once

#include "gameset/Found_Objects_Value.h"
#include "gameset/Value_Determination_Blueprint.h"

#include <cstdint>

// ITEM_VALUE and its AVERAGE_, TOTAL_, MAX_ and MIN_ forms: a quoted item
// name and a finder; the amount of the item that the found objects carry
// (their blueprint's where they never set it). Objects without items add
// nothing. Invalid for an undeclared item or a finder that does not read.
class Item_Value_Blueprint : public Value_Determination_Blueprint {
 public:
  Item_Value_Blueprint(Text_File_Parser &parser, Value_Aggregate aggregate);

  float Evaluate_Server(Server_Side_Object &context) const override;
  float Evaluate_Client(Client_Side_Object &context) const override;
  std::string Describe() const override;
  void Collect_References(Definition_References &references) const override;

 private:
  Value_Aggregate aggregate;
  int16_t item = -1;
  const Object_Finder_Blueprint *finder = nullptr;
};
