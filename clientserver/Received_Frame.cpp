/*
 * Checks an arrived frame and then feeds its messages to a handler. From_Wire strips the marker,
 * stamp and count and passes the rest to the public constructor, which sets valid; Deliver refuses
 * to read unless that is set.
 */
#include "clientserver/Received_Frame.h"

#include "clientserver/CGamePacketBuffer.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Network_Packet.h"
#include "core/Diagnostic_Trace.h"
#include "platform/Byte_Reader.h"

namespace {

// Every message starts with its 32-bit target id, so a count of more
// messages than the bytes hold ids for cannot be read.
bool Message_Count_Fits(const int32_t count, const uint32_t size) {
  // Widened to 64 bits so that a huge count cannot wrap. With 8 bytes the limit is 64 bits: a
  // count of 2 fits, 3 does not.
  return count >= 0 && uint64_t(count) * 32 <= uint64_t{size} * 8;
}

}  // namespace

Received_Frame::Received_Frame(const uint8_t *frameMessages, const uint32_t frameSize, const int32_t messageCount,
                               const uint32_t frameTimeStamp)
    : messages(frameMessages), size(frameSize), count(messageCount), timeStamp(frameTimeStamp) {
  valid = (messages != nullptr || size == 0) && Message_Count_Fits(count, size);
  if (!valid) {
    Diagnostic_Trace("Frame dropped: %d messages cannot fit in %u bytes\n", count, size);
  }
}

Received_Frame Received_Frame::From_Wire(const uint8_t *bytes, const uint32_t size) {
  if (bytes == nullptr || size < CGamePacketBuffer::OVERHEAD_BYTES) {
    Diagnostic_Trace("Frame dropped: %u bytes is too short for a frame\n", size);
    return Received_Frame();
  }
  platform::Byte_Reader wire(bytes, size);
  const uint32_t marker = wire.Read_U32();
  if (marker != CGamePacketBuffer::FRAME_MARKER) {
    Diagnostic_Trace("Frame dropped: leading word %u is not the frame marker\n", marker);
    return Received_Frame();
  }
  // The stamp and count close the frame, after the messages and padding.
  wire.Skip(size - CGamePacketBuffer::OVERHEAD_BYTES);
  const uint32_t stamp = wire.Read_U32();
  const int32_t count = wire.Read_I32();
  // The message area starts after the 4-byte marker; its size still includes the padding, which
  // the count keeps from being read.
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
    // A failed read gives 0, which is a real target, so the handler must not see it.
    if (!packet.Has_Error()) {
      handler.Read_Message(target, packet);
    }
    if (packet.Has_Error()) {
      Diagnostic_Trace("Frame dropped after message %d of %d: read past its end\n", i, count);
      // Messages already handed on stay in effect.
      return false;
    }
  }
  return true;
}
