/*
 * Answers with the top of the finder context stack for the side asked and ignores the context it
 * is given. Within a chain that argument is the object the current step works on, while the stack
 * top is still the object the chain's named finder was asked about.
 */
#include "gameset/Object_Finder_Chain_Original_Self.h"

#include "gameset/Finder_Admission.h"
#include "gameset/Finder_Context.h"

Server_Side_Object *Object_Finder_Chain_Original_Self::Get_Current_Context_Server() {
  return Finder_Stack_Top(Finder_Context::Server_Finder_Context_Stack);
}

Client_Side_Object *Object_Finder_Chain_Original_Self::Get_Current_Context_Client() {
  return Finder_Stack_Top(Finder_Context::Client_Finder_Context_Stack);
}

bool Object_Finder_Chain_Original_Self::Find_Server(Server_Side_Object &, Server_Finder_Result_List &results) const {
  return Finder_Admission::Append_If_Present(results, Get_Current_Context_Server());
}

bool Object_Finder_Chain_Original_Self::Find_Client(Client_Side_Object &, Client_Finder_Result_List &results) const {
  return Finder_Admission::Append_If_Present(results, Get_Current_Context_Client());
}
