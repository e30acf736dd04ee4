/*
 * Finds the user of the player who owns the context, on either side; a context without an owner
 * finds nothing, and the null test must come first because User_Of is given the player by
 * reference.
 */
#include "gameset/Object_Finder_User.h"

#include "gameset/Finder_Admission.h"
#include "gameset/Finder_Role_Sources.h"

bool Object_Finder_User::Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const {
  Server_Side_Object *const player = context.Owner();
  return player != nullptr && Finder_Admission::Append_If_Present(results, Finder_Role_Sources::Current().User_Of(*player));
}

bool Object_Finder_User::Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const {
  Client_Side_Object *const player = context.Owner();
  return player != nullptr && Finder_Admission::Append_If_Present(results, Finder_Role_Sources::Current().User_Of(*player));
}
