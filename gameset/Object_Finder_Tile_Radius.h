#pragma once

#include "gameset/Object_Finder_Spatial.h"

// The live objects other than the context on the game tiles within the
// radius (in tiles) of the context's tile, on either side.
class Object_Finder_Tile_Radius : public Object_Finder_Spatial {
 public:
  bool Parse(Text_File_Parser &parser) override { return Read_Value(parser, radius); }
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const override;
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;
  void Describe() override { Describe_As("Tile Radius"); }
};
