/*
 * Terminates the one server-side object that Act is handed.
 */
#include "gameset/Terminate_Blueprint.h"

#include "clientserver/Server_Side_Object.h"

void Terminate_Blueprint::Act(Server_Side_Object &object) const { object.Terminate(); }
