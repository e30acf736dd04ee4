/*
 * The server appends the package related party that Server_Side_Object currently holds, if there
 * is one; the client finds nothing.
 */
#include "gameset/Object_Finder_Package_Related_Party.h"

#include "gameset/Finder_Admission.h"

bool Object_Finder_Package_Related_Party::Find_Server(Server_Side_Object &, Server_Finder_Result_List &results) const {
  return Finder_Admission::Append_If_Present(results, Server_Side_Object::Get_Current_Package_Related_Party());
}

bool Object_Finder_Package_Related_Party::Find_Client(Client_Side_Object &, Client_Finder_Result_List &) const {
  return false;
}
