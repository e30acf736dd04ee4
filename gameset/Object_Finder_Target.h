#pragma once

#include "gameset/Object_Finder_Without_Parameters.h"

// The target of the order under test or being started, so that an order's
// conditions speak of the target it is offered before it is queued; else
// the target of the context's current task. On the client, the order under
// test's target, else the object under the pointer.
class Object_Finder_Target : public Object_Finder_Without_Parameters {
 public:
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const override;
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;
};
