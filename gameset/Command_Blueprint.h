#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

class Order_Blueprint;

// A command that players give to their objects.
class Command_Blueprint : public Named_Blueprint {
 public:
  explicit Command_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  // USE_ORDER, then the named blueprint's keywords.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  // The order that giving the command issues; null when it names none.
  Order_Blueprint *Get_Order() const { return order; }

  static inline Named_Blueprint_Mapper<Command_Blueprint> Registry;

 private:
  void Parse_Use_Order(Text_File_Parser &parser);

  Order_Blueprint *order = nullptr;
};
