#pragma once

#include "gameset/Object_Finder_Without_Parameters.h"

// The object that the innermost judging operation is judging; nothing outside one.
class Object_Finder_Candidate : public Object_Finder_Without_Parameters {
 public:
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const override;
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;
  static Server_Side_Object *Get_Current_Server();
  static Client_Side_Object *Get_Current_Client();
};
