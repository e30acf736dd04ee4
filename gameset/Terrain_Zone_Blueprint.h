#pragma once

#include "gameset/Item_Bearer_Blueprint.h"
#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"

class Client_Terrain_Zone;
class Server_Terrain_Zone;

// A kind of terrain zone: a named area that maps declare, holding items.
class Terrain_Zone_Blueprint : public Item_Bearer_Blueprint,
                               public Manifestor_Of<Client_Terrain_Zone, Server_Terrain_Zone> {
 public:
  explicit Terrain_Zone_Blueprint(Text_File_Parser &parser) : Manifestor_Blueprint(parser) {}

  const char *Get_Type_Name() const override { return "Terrain Zone"; }
  // The keywords of every entity kind, then the item keywords.
  bool Parse_Keyword(Text_File_Parser &parser) override {
    return Manifestor_Blueprint::Parse_Keyword(parser) || Item_Bearer_Blueprint::Parse_Keyword(parser);
  }

  static inline Manifestor_Mapper<Terrain_Zone_Blueprint, Client_Terrain_Zone, Server_Terrain_Zone> Registry;
};
