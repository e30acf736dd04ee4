/*
 * Yields the controller of the context, either appended to a list or handed back directly. No live
 * test is made in the direct form.
 */
#include "gameset/Object_Finder_Controller.h"

#include "gameset/Finder_Admission.h"

bool Object_Finder_Controller::Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const {
  return Finder_Admission::Append_If_Present(results, context.Controller());
}

bool Object_Finder_Controller::Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const {
  return Finder_Admission::Append_If_Present(results, context.Controller());
}

bool Object_Finder_Controller::Find_Single_Server(Server_Side_Object &context, Server_Side_Object *&found) const {
  // A context without a controller gives null and still returns true, since the question has been
  // answered.
  found = context.Controller();
  return true;
}

bool Object_Finder_Controller::Find_Single_Client(Client_Side_Object &context, Client_Side_Object *&found) const {
  found = context.Controller();
  return true;
}
