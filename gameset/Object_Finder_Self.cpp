/*
 * The context is its own result, so each search succeeds. The single-object forms hand it back
 * directly, which spares a caller that wants one object the result list.
 */
#include "gameset/Object_Finder_Self.h"

#include "gameset/Finder_Admission.h"

bool Object_Finder_Self::Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const {
  results.push_back(&context);
  return true;
}

bool Object_Finder_Self::Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const {
  results.push_back(&context);
  return true;
}

bool Object_Finder_Self::Find_Single_Server(Server_Side_Object &context, Server_Side_Object *&found) const {
  found = &context;
  return true;
}

bool Object_Finder_Self::Find_Single_Client(Client_Side_Object &context, Client_Side_Object *&found) const {
  found = &context;
  return true;
}
