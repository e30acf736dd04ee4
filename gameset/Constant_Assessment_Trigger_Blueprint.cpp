/*
 * Reads the value expression that the triggers test and makes those triggers.
 */
#include "gameset/Constant_Assessment_Trigger_Blueprint.h"

#include "gameset/Constant_Assessment_Trigger.h"
#include "gameset/Value_Determination_Blueprint.h"

Constant_Assessment_Trigger_Blueprint::Constant_Assessment_Trigger_Blueprint(Text_File_Parser &parser)
    : value(Value_Determination_Blueprint::Create_From_Parser(parser)) {
  if (value == nullptr) {
    // Get_Value dereferences the pointer, so a blueprint marked here must not be given to a
    // trigger.
    OK = false;
  }
}

Constant_Assessment_Trigger_Blueprint::~Constant_Assessment_Trigger_Blueprint() = default;

std::unique_ptr<Internal_Trigger> Constant_Assessment_Trigger_Blueprint::Create_Trigger(Server_Side_Object &) const {
  // The trigger keeps a reference to this blueprint, which must therefore outlive it.
  return std::make_unique<Constant_Assessment_Trigger>(*this);
}
