/*
 * Disables the object on the server first, then sends the message code.
 */
#include "gameset/Disable_Blueprint.h"

#include "clientserver/Server_Side_Object.h"

void Disable_Blueprint::Act(Server_Side_Object &object) const {
  object.Disable();
  object.Send_Message_Code(MESSAGE_DISABLE);
}
