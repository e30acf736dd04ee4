#pragma once

#include "clientserver/DirectPlay_Settings.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Network_Packet.h"
#include "platform/Net_Types.h"

#include <cstdint>

// What the scripted host and joining player of "qvtool nethost" and
// "qvtool netjoin" share: their settings and the game frames they trade, one
// message of a rising counter each.

// Session settings on that port, with this build's version.
DirectPlay_Settings Net_Script_Settings(int32_t port);

// A game frame of one counter message, addressed to target 0.
platform::Net_Bytes Counter_Frame(int32_t counter);

// Reads the counter of a frame; -1 until a message was read.
class Counter_Reader : public Frame_Message_Handler {
 public:
  void Read_Message(int32_t, Network_Packet &packet) override { counter = packet.Read_Int32(); }
  int32_t counter = -1;
};
