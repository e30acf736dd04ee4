#include "clientserver/CGamePacketBuffer.h"

#include "clientserver/Network_Packet.h"
#include "core/Diagnostic_Trace.h"

CGamePacketBuffer::CGamePacketBuffer(const uint32_t capacity) : stream(capacity) {}

void CGamePacketBuffer::Reset() {
  messageCount = 0;
  finished = false;
  stamped = false;
  timeStamp = 0;
  stream.Clear();
}

int32_t CGamePacketBuffer::Add(const int32_t target, const Network_Packet &packet) {
  // A message that could not be written whole, such as one with a value
  // outside its range, would be misread by the peer along with every
  // message after it in the frame.
  if (packet.Has_Error()) {
    Diagnostic_Trace("Message to network id %d dropped: it could not be written whole\n", target);
    return messageCount;
  }
  if (Is_Empty()) {
    Reset();
    stream.Write_Value(FRAME_MARKER, 32);
  }
  if (packet.Is_Time_Stamped() && !stamped) {
    stamped = true;
    timeStamp = packet.Time_Stamp();
  }
  stream.Write_Value(static_cast<uint32_t>(target), 32);
  stream.Append(packet.Stream());
  return ++messageCount;
}

void CGamePacketBuffer::Stamp_If_Unstamped(const uint32_t milliseconds) {
  if (!stamped) {
    stamped = true;
    timeStamp = milliseconds;
  }
}

void CGamePacketBuffer::Append_Trailer() {
  stream.Align_And_Pad();
  stream.Write_Value(Time_Stamp(), 32);
  stream.Write_Value(static_cast<uint32_t>(messageCount), 32);
  finished = true;
}

const uint8_t *CGamePacketBuffer::Finish_For_Send() {
  if (Is_Empty()) {
    return nullptr;
  }
  if (!finished) {
    Append_Trailer();
  }
  return stream.Aligned_Data();
}

const uint8_t *CGamePacketBuffer::Finish_For_Local() {
  if (Is_Empty()) {
    return nullptr;
  }
  stream.Read_Value(32);
  if (!finished) {
    Append_Trailer();
  }
  return stream.Aligned_Data();
}
