/*
 * Both sides append the current level held by the role sources. The context is not consulted, and
 * the result tells whether a level was there to append.
 */
#include "gameset/Object_Finder_Level.h"

#include "gameset/Finder_Admission.h"
#include "gameset/Finder_Role_Sources.h"

bool Object_Finder_Level::Find_Server(Server_Side_Object &, Server_Finder_Result_List &results) const {
  return Finder_Admission::Append_If_Present(results, Finder_Role_Sources::Current().Current_Server_Level());
}

bool Object_Finder_Level::Find_Client(Client_Side_Object &, Client_Finder_Result_List &results) const {
  return Finder_Admission::Append_If_Present(results, Finder_Role_Sources::Current().Current_Client_Level());
}
