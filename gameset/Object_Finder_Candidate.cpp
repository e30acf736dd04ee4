/*
 * Answers with the top of the candidate stack for the side asked, ignoring the context passed in.
 * The static getters read the same stacks, so code without a finder instance gets the same object.
 */
#include "gameset/Object_Finder_Candidate.h"

#include "gameset/Finder_Admission.h"
#include "gameset/Finder_Context.h"

Server_Side_Object *Object_Finder_Candidate::Get_Current_Server() {
  return Finder_Stack_Top(Finder_Context::Server_Candidate_Stack);
}

Client_Side_Object *Object_Finder_Candidate::Get_Current_Client() {
  return Finder_Stack_Top(Finder_Context::Client_Candidate_Stack);
}

bool Object_Finder_Candidate::Find_Server(Server_Side_Object &, Server_Finder_Result_List &results) const {
  return Finder_Admission::Append_If_Present(results, Get_Current_Server());
}

bool Object_Finder_Candidate::Find_Client(Client_Side_Object &, Client_Finder_Result_List &results) const {
  return Finder_Admission::Append_If_Present(results, Get_Current_Client());
}
