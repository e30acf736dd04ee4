#pragma once

#include "gameset/Internal_Trigger_Blueprint.h"

#include <memory>

class Value_Determination_Blueprint;

// Fires at every test while a value of the performing object is positive.
class Constant_Assessment_Trigger_Blueprint : public Internal_Trigger_Blueprint {
 public:
  // The value expression; invalid without one.
  explicit Constant_Assessment_Trigger_Blueprint(Text_File_Parser &parser);
  ~Constant_Assessment_Trigger_Blueprint() override;

  const char *Get_Type_Name() const override { return "Constant Assessment Trigger"; }
  std::unique_ptr<Internal_Trigger> Create_Trigger(Server_Side_Object &object) const override;
  const Value_Determination_Blueprint &Get_Value() const { return *value; }

 private:
  std::unique_ptr<Value_Determination_Blueprint> value;
};
