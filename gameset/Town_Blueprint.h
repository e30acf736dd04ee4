#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"
#include "gameset/Settlement_Blueprint.h"

class Client_Town;
class Server_Town;

// A kind of town: a settlement of a player.
class Town_Blueprint : public Manifestor_Of<Client_Town, Server_Town>, public Settlement_Blueprint {
 public:
  explicit Town_Blueprint(Text_File_Parser &parser) : Manifestor_Blueprint(parser), Settlement_Blueprint(parser) {}

  const char *Get_Type_Name() const override { return "Town"; }
  // The words of every entity kind come before the commands and items.
  bool Parse_Keyword(Text_File_Parser &parser) override {
    return Manifestor_Blueprint::Parse_Keyword(parser) || Order_Processor_Blueprint::Parse_Keyword(parser);
  }

  static inline Manifestor_Mapper<Town_Blueprint, Client_Town, Server_Town> Registry;
};
