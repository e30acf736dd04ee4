/*
 * Appends the top of the creator stack on the server, whatever the context; on the client it finds
 * nothing and leaves the list alone.
 */
#include "gameset/Object_Finder_Creator.h"

#include "gameset/Behaviour_Role_Stacks.h"
#include "gameset/Finder_Admission.h"
#include "gameset/Finder_Context.h"

bool Object_Finder_Creator::Find_Server(Server_Side_Object &, Server_Finder_Result_List &results) const {
  return Finder_Admission::Append_If_Present(results, Finder_Stack_Top(Behaviour_Role_Stacks::Creator_Stack));
}

bool Object_Finder_Creator::Find_Client(Client_Side_Object &, Client_Finder_Result_List &) const {
  return false;
}
