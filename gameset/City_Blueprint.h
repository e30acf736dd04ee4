#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"
#include "gameset/Settlement_Blueprint.h"

class Client_City;
class Server_City;

// A kind of city: a walled settlement of a player.
class City_Blueprint : public Manifestor_Of<Client_City, Server_City>, public Settlement_Blueprint {
 public:
  explicit City_Blueprint(Text_File_Parser &parser) : Manifestor_Blueprint(parser), Settlement_Blueprint(parser) {}

  const char *Get_Type_Name() const override { return "City"; }
  // The words of every entity kind come before the commands and items.
  bool Parse_Keyword(Text_File_Parser &parser) override {
    return Manifestor_Blueprint::Parse_Keyword(parser) || Order_Processor_Blueprint::Parse_Keyword(parser);
  }

  static inline Manifestor_Mapper<City_Blueprint, Client_City, Server_City> Registry;
};
