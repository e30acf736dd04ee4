#pragma once

#include "gameset/Object_Finder_Named_Index.h"

// The live objects that hold the context as an associate of a category:
// the game objects among the holders of its safe references for the
// category's reason. A server-only category finds nothing on the client.
class Object_Finder_Associators : public Object_Finder_Named_Index {
 public:
  Object_Finder_Associators();
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const override;
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;
};
