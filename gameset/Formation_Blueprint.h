#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"
#include "gameset/Order_Processor_Blueprint.h"

class Client_Formation;
class Server_Formation;

// A kind of formation: units moving and fighting in one shape.
class Formation_Blueprint : public Manifestor_Of<Client_Formation, Server_Formation>, public Order_Processor_Blueprint {
 public:
  explicit Formation_Blueprint(Text_File_Parser &parser)
      : Manifestor_Blueprint(parser), Order_Processor_Blueprint(parser) {}

  const char *Get_Type_Name() const override { return "Formation"; }
  // The words of every entity kind come before the commands and items.
  bool Parse_Keyword(Text_File_Parser &parser) override {
    return Manifestor_Blueprint::Parse_Keyword(parser) || Order_Processor_Blueprint::Parse_Keyword(parser);
  }
  // A formation keeps its commands in the order of its lines.
  void Late_Resolve() override {}

  static inline Manifestor_Mapper<Formation_Blueprint, Client_Formation, Server_Formation> Registry;
};
