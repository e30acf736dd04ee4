#pragma once

#include "gameset/Order_Processor_Blueprint.h"
#include "gameset/Physical_Object_Blueprint.h"

// The layer of everything that stands in the world and takes orders: a body
// together with the commands it offers.
class Unit_Blueprint : public Physical_Object_Blueprint, public Order_Processor_Blueprint {
 public:
  explicit Unit_Blueprint(Text_File_Parser &parser)
      : Manifestor_Blueprint(parser), Physical_Object_Blueprint(parser), Order_Processor_Blueprint(parser) {}

  // The body's keywords first, then the commands and items.
  bool Parse_Keyword(Text_File_Parser &parser) override;
  bool Needs_Late_Resolve() const override { return true; }
  void Late_Resolve() override;
};
