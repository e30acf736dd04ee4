#pragma once

#include "gameset/Object_Finder_Spatial.h"

// The live objects of the object lookup whose x lies within the radius of
// the context's (server); no other distance is measured. Armies are never
// found.
class Object_Finder_Within_Horiz_Distance : public Object_Finder_Spatial {
 public:
  bool Parse(Text_File_Parser &parser) override { return Read_Value(parser, radius); }
  bool Find_Client(Client_Side_Object &, Client_Finder_Result_List &) const override { return false; }
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;
  void Describe() override { Describe_As("Within Horiz Distance"); }
};
