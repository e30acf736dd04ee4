#pragma once

#include "gameset/Object_Finder_Named_Index.h"

// The live members of the context's association of a category; a
// server-only category finds nothing on the client.
class Object_Finder_Associates : public Object_Finder_Named_Index {
 public:
  Object_Finder_Associates();
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const override;
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;
};
