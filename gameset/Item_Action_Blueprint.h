#pragma once

#include "gameset/Finder_Action_Blueprint.h"

#include <cstdint>
#include <memory>
#include <string>

class Value_Determination_Blueprint;

// SET_ITEM, INCREASE_ITEM and DECREASE_ITEM "item" finder value. The value
// is worked out once, on the context, and the same number reaches every
// found object, even when the expression would read differently on each.
// A value that is no finite number changes nothing: the action's line is
// named once in a warning.
class Item_Action_Blueprint : public Finder_Action_Blueprint {
 public:
  ~Item_Action_Blueprint() override;
  void Execute(Server_Side_Object *context) override;

  int16_t Get_Item() const { return item; }

 protected:
  // Invalid for an undeclared item, no finder or no value.
  explicit Item_Action_Blueprint(Text_File_Parser &parser);
  virtual void Apply(Server_Side_Object &object, float amount) const = 0;

 private:
  int16_t item = -1;
  std::unique_ptr<Value_Determination_Blueprint> value;
  std::string location;
  bool warned = false;
};

class Set_Item_Blueprint : public Item_Action_Blueprint {
 public:
  explicit Set_Item_Blueprint(Text_File_Parser &parser) : Item_Action_Blueprint(parser) {}

 protected:
  void Apply(Server_Side_Object &object, float amount) const override;
};

class Increase_Item_Blueprint : public Item_Action_Blueprint {
 public:
  explicit Increase_Item_Blueprint(Text_File_Parser &parser) : Item_Action_Blueprint(parser) {}

 protected:
  void Apply(Server_Side_Object &object, float amount) const override;
};

class Decrease_Item_Blueprint : public Item_Action_Blueprint {
 public:
  explicit Decrease_Item_Blueprint(Text_File_Parser &parser) : Item_Action_Blueprint(parser) {}

 protected:
  void Apply(Server_Side_Object &object, float amount) const override;
};
