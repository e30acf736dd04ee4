#pragma once

#include "gameset/Object_Finder_Without_Parameters.h"

// The live objects registered for transfer to the context. It answers
// whether any transfer was registered, live or not.
class Object_Finder_Being_Transferred_To_Me : public Object_Finder_Without_Parameters {
 public:
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const override;
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;
  void Describe() override { Set_Description("Being Transferred To Me"); }
};
