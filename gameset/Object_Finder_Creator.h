#pragma once

#include "gameset/Object_Finder_Without_Parameters.h"

// The object whose creation is running its sequences.
class Object_Finder_Creator : public Object_Finder_Without_Parameters {
 public:
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const override;
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;
};
