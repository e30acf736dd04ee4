#pragma once

#include "clientserver/Item_Change.h"
#include "gameset/Blueprint.h"

#include <cstdint>
#include <memory>
#include <string>

class Server_Side_Object;
class Value_Determination_Blueprint;

// One change of one item by an amount worked out when it happens. Owned by
// the package or action that read it; registered nowhere by name.
class Item_Modification_Blueprint : public Blueprint {
 public:
  // The rest of the line: an operation word (INCREASE, REDUCE, SCALE; any
  // other word replaces), a quoted item name and a value expression. An
  // undeclared item or an unreadable amount leaves it invalid.
  explicit Item_Modification_Blueprint(Text_File_Parser &parser);
  ~Item_Modification_Blueprint() override;

  const char *Get_Type_Name() const override { return "Item Modification"; }

  int32_t Get_Operation() const { return operation; }
  int16_t Get_Item() const { return item; }
  const Value_Determination_Blueprint *Get_Amount() const { return amount.get(); }

  // The change with its amount evaluated on the object; null, for the
  // caller to apply nothing, when there is no amount to evaluate or it is
  // no finite number (the line is then named once in a warning).
  std::unique_ptr<Item_Change> Make_Modification(Server_Side_Object &object) const;

 private:
  int32_t operation = Item_Change::REPLACE;
  int16_t item = -1;
  std::unique_ptr<Value_Determination_Blueprint> amount;
  std::string location;
  mutable bool warned = false;
};
