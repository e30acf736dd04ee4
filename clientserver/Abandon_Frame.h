#pragma once

class Network_Packet;

// Frames carry no message lengths, so a message that its receiver cannot
// read leaves the position of every later message of its frame unknown.
// This moves the frame's packet past its end, so that its reader stops
// instead of reading the rest of the frame from the wrong place.
void Abandon_Rest_Of_Frame(Network_Packet &packet);
