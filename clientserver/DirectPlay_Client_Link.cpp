/*
 * Passes frames for the host straight to the session's Send.
 */
#include "clientserver/DirectPlay_Client_Link.h"

#include "clientserver/CDirectPlay8Client.h"

void DirectPlay_Client_Link::Send_To_Host(const uint8_t *frame, const uint32_t size) { session.Send(frame, size); }
