/*
 * Declares a finder that takes no parameters and overrides the search separately for the client
 * and the server side.
 */
#pragma once

#include "gameset/Object_Finder_Without_Parameters.h"

// The object assigning an order through another.
class Object_Finder_Order_Giver : public Object_Finder_Without_Parameters {
 public:
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const override;
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;
};
