#pragma once

#include "gameset/Object_Finder.h"

// The one of its sub-finder's objects nearest the context (server); the
// earliest of equally near ones, the context itself included.
class Object_Finder_Nearest_Candidate : public Object_Finder {
 public:
  bool Parse(Text_File_Parser &parser) override;
  bool Find_Client(Client_Side_Object &, Client_Finder_Result_List &) const override { return false; }
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;
};
