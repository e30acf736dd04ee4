#pragma once

#include "gameset/Object_Finder_Without_Parameters.h"

// The current level of the side; nothing while there is none.
class Object_Finder_Level : public Object_Finder_Without_Parameters {
 public:
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const override;
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;
};
