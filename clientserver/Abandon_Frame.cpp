#include "clientserver/Abandon_Frame.h"

#include "clientserver/Network_Packet.h"

#include <algorithm>

void Abandon_Rest_Of_Frame(Network_Packet &packet) {
  Bit_Stream &stream = packet.Stream();
  while (stream.Unread_Bit_Count() > 0) {
    stream.Read_Value(std::min<uint32_t>(32, stream.Unread_Bit_Count()));
  }
  // One more read: the frame's reader sees the error and stops.
  stream.Read_Bit();
}
