/*
 * Selection exists for the client side here: it appends the front of the selection if there is
 * one, while the server finds nothing.
 */
#include "gameset/Object_Finder_Selected_Object.h"

#include "gameset/Finder_Admission.h"
#include "gameset/Finder_Role_Sources.h"

bool Object_Finder_Selected_Object::Find_Server(Server_Side_Object &, Server_Finder_Result_List &) const {
  return false;
}

bool Object_Finder_Selected_Object::Find_Client(Client_Side_Object &, Client_Finder_Result_List &results) const {
  return Finder_Admission::Append_If_Present(results, Finder_Role_Sources::Current().Selection_Front());
}
