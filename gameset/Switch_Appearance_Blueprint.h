/*
 * Declares the action that switches an object's appearance.
 */
#pragma once

#include "gameset/Each_Found_Action_Blueprint.h"

#include <cstdint>

// SWITCH_APPEARANCE "variant" finder.
class Switch_Appearance_Blueprint : public Each_Found_Action_Blueprint {
 public:
  explicit Switch_Appearance_Blueprint(Text_File_Parser &parser);

 protected:
  void Act(Server_Side_Object &object) const override;

 private:
  // Index among the declared appearance tags; negative means undeclared and the action invalid.
  int32_t variant = -1;
};
