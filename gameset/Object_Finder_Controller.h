/*
 * Declares the finder for the context's controller, which needs nothing from the definition line.
 */
#pragma once

#include "gameset/Object_Finder_Without_Parameters.h"

// The context's controller, disabled or not.
class Object_Finder_Controller : public Object_Finder_Without_Parameters {
 public:
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const override;
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;
  bool Find_Single_Server(Server_Side_Object &context, Server_Side_Object *&found) const override;
  bool Find_Single_Client(Client_Side_Object &context, Client_Side_Object *&found) const override;
  // Object_Finder_Blueprint uses this kind to read the controller itself without calling the
  // finder, so it must agree with what Find_Single_Server gives.
  Fixed_Object Finds_Fixed_Object() const override { return Fixed_Object::CONTROLLER; }
};
