#include "clientserver/Received_Frame.h"

#include "clientserver/CGamePacketBuffer.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Network_Packet.h"
#include "core/Diagnostic_Trace.h"

namespace {

uint32_t Little_Endian_32(const uint8_t *bytes) {
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

// Every message starts with its 32-bit target id, so a count of more
// messages than the bytes hold ids for cannot be read.
bool Count_Fits(const int32_t count, const uint32_t size) {
  return count >= 0 && uint64_t(count) * 32 <= uint64_t{size} * 8;
}

}  // namespace

Received_Frame::Received_Frame(const uint8_t *frameMessages, const uint32_t frameSize, const int32_t messageCount,
                               const uint32_t frameTimeStamp)
    : messages(frameMessages), size(frameSize), count(messageCount), timeStamp(frameTimeStamp) {
  valid = (messages != nullptr || size == 0) && Count_Fits(count, size);
  if (!valid) {
    Diagnostic_Trace("Frame dropped: %d messages cannot fit in %u bytes\n", count, size);
  }
}

Received_Frame Received_Frame::From_Wire(const uint8_t *bytes, const uint32_t size) {
  if (bytes == nullptr || size < CGamePacketBuffer::OVERHEAD_BYTES) {
    Diagnostic_Trace("Frame dropped: %u bytes is too short for a frame\n", size);
    return Received_Frame();
  }
  const uint32_t marker = Little_Endian_32(bytes);
  if (marker != CGamePacketBuffer::FRAME_MARKER) {
    Diagnostic_Trace("Frame dropped: leading word %u is not the frame marker\n", marker);
    return Received_Frame();
  }
  const uint32_t stamp = Little_Endian_32(bytes + size - 8);
  const int32_t count = static_cast<int32_t>(Little_Endian_32(bytes + size - 4));
  return Received_Frame(bytes + 4, size - CGamePacketBuffer::OVERHEAD_BYTES, count, stamp);
}

bool Received_Frame::Deliver(Frame_Message_Handler &handler) const {
  if (!valid) {
    return false;
  }
  Network_Packet packet(messages, size);
  packet.Set_Received();
  packet.Set_Time_Stamp(timeStamp);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t target = packet.Read_Int32();
    if (!packet.Has_Error()) {
      handler.Read_Message(target, packet);
    }
    if (packet.Has_Error()) {
      Diagnostic_Trace("Frame dropped after message %d of %d: read past its end\n", i, count);
      return false;
    }
  }
  return true;
}
