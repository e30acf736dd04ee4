#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"
#include "gameset/Order_Processor_Blueprint.h"

class Client_Army;
class Server_Army;

// A kind of army: a player's group of units and formations.
class Army_Blueprint : public Manifestor_Of<Client_Army, Server_Army>, public Order_Processor_Blueprint {
 public:
  explicit Army_Blueprint(Text_File_Parser &parser) : Manifestor_Blueprint(parser), Order_Processor_Blueprint(parser) {}

  const char *Get_Type_Name() const override { return "Army"; }
  // The words of every entity kind come before the commands and items.
  bool Parse_Keyword(Text_File_Parser &parser) override {
    return Manifestor_Blueprint::Parse_Keyword(parser) || Order_Processor_Blueprint::Parse_Keyword(parser);
  }

  static inline Manifestor_Mapper<Army_Blueprint, Client_Army, Server_Army> Registry;
};
