#pragma once

#include "gameset/Item_Bearer_Blueprint.h"
#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"

class Client_Building_Marker;
class Server_Building_Marker;

// A kind of building marker: a site where a building may be founded.
class Building_Marker_Blueprint : public Manifestor_Of<Client_Building_Marker, Server_Building_Marker>,
                                  public Item_Bearer_Blueprint {
 public:
  explicit Building_Marker_Blueprint(Text_File_Parser &parser)
      : Manifestor_Blueprint(parser), Item_Bearer_Blueprint(parser) {}

  const char *Get_Type_Name() const override { return "Building Marker"; }
  // The items first, then the words of every entity kind.
  bool Parse_Keyword(Text_File_Parser &parser) override {
    return Item_Bearer_Blueprint::Parse_Keyword(parser) || Manifestor_Blueprint::Parse_Keyword(parser);
  }
  bool Needs_Late_Resolve() const override { return true; }
  bool Available_For_Stampdown() const override { return true; }

  static inline Manifestor_Mapper<Building_Marker_Blueprint, Client_Building_Marker, Server_Building_Marker> Registry;
};
