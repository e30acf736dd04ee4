#pragma once

#include "gameset/Object_Finder_Named_Index.h"

// The live objects registered under an alias in the current level; a
// server-only alias finds nothing on the client.
class Object_Finder_Alias : public Object_Finder_Named_Index {
 public:
  Object_Finder_Alias();
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const override;
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;
};
