#pragma once

#include "gameset/Item_Bearer_Blueprint.h"
#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"

class Client_Level;
class Server_Level;

// A kind of level: the frame of one game.
class Level_Blueprint : public Manifestor_Of<Client_Level, Server_Level>, public Item_Bearer_Blueprint {
 public:
  explicit Level_Blueprint(Text_File_Parser &parser) : Manifestor_Blueprint(parser), Item_Bearer_Blueprint(parser) {}

  const char *Get_Type_Name() const override { return "Level"; }
  // The words of every entity kind, then the items.
  bool Parse_Keyword(Text_File_Parser &parser) override {
    return Manifestor_Blueprint::Parse_Keyword(parser) || Item_Bearer_Blueprint::Parse_Keyword(parser);
  }

  static inline Manifestor_Mapper<Level_Blueprint, Client_Level, Server_Level> Registry;
};
