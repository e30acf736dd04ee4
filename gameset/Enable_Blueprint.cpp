/*
 * Lifts the disable on the server object before messaging its replica.
 */
#include "gameset/Enable_Blueprint.h"

#include "clientserver/Server_Side_Object.h"

void Enable_Blueprint::Act(Server_Side_Object &object) const {
  object.Enable();
  object.Send_Message_Code(MESSAGE_ENABLE);
}
