#pragma once

#include "gameset/Object_Finder_Named_Index.h"

// The objects performing tasks of a category that hold the context as
// their target, disabled and terminated ones too, in the order the context
// recorded the references. Server only.
class Object_Finder_Task_Referencers : public Object_Finder_Named_Index {
 public:
  Object_Finder_Task_Referencers();
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const override;
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;
};
