#pragma once

#include "gameset/Action_Blueprint.h"

class Footprint_Blueprint;
class Text_File_Parser;

// SWITCH_FOOTPRINT "footprint": only the object whose script runs.
class Switch_Footprint_Blueprint : public Action_Blueprint {
 public:
  explicit Switch_Footprint_Blueprint(Text_File_Parser &parser);
  void Execute(Server_Side_Object *context) override;

 private:
  const Footprint_Blueprint *footprint = nullptr;
};
