#pragma once

#include "gameset/Object_Finder_Without_Parameters.h"

// The context of the innermost named-finder evaluation in progress, which a
// chain's steps do not change.
class Object_Finder_Chain_Original_Self : public Object_Finder_Without_Parameters {
 public:
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const override;
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;
  static Server_Side_Object *Get_Current_Context_Server();
  static Client_Side_Object *Get_Current_Context_Client();
};
