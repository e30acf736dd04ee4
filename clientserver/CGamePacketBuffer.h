#pragma once

#include "clientserver/Bit_Stream.h"

#include <cstdint>

class Network_Packet;

// One outgoing frame: every message one side sends to one destination during
// a pass of the main loop. Layout: the marker FRAME_MARKER (32 bits); per
// message its target network id (32 bits, 0 for the receiving Server or
// Client itself) and its bits, with no alignment and no length; zero bits to
// the next byte; the time stamp and the message count (32 bits each).
class CGamePacketBuffer {
 public:
  // The frame's first word, which is also the transport's message id for it.
  static constexpr uint32_t FRAME_MARKER = 9009;
  // Marker, stamp and count.
  static constexpr uint32_t OVERHEAD_BYTES = 12;

  explicit CGamePacketBuffer(uint32_t capacity);
  virtual ~CGamePacketBuffer() = default;

  bool Is_Empty() const { return stream.Is_Empty(); }
  void Reset();

  // Appends the packet's unread bits addressed to target; the packet is left
  // as it was. The first stamped packet stamps the frame. A packet whose
  // error flag is raised is dropped. Returns the number of messages in the
  // frame.
  int32_t Add(int32_t target, const Network_Packet &packet);
  void Stamp_If_Unstamped(uint32_t milliseconds);

  // Pads and appends stamp and count (once); the result points at the marker
  // and Byte_Length bytes go out. Null when nothing was added.
  const uint8_t *Finish_For_Send();
  // Consumes the marker, finishes the frame unless that was done already and
  // points at the first message: Byte_Length bytes, stamp and count included.
  // Null when nothing was added.
  const uint8_t *Finish_For_Local();

  uint32_t Byte_Length() const { return stream.Byte_Length(); }
  uint32_t Time_Stamp() const { return stamped ? timeStamp : 0; }
  int32_t Message_Count() const { return messageCount; }
  // True when the stream could not hold everything added to it.
  bool Has_Error() const { return stream.Has_Error(); }

 private:
  void Append_Trailer();

  int32_t messageCount = 0;
  bool finished = false;
  Bit_Stream stream;
  bool stamped = false;
  uint32_t timeStamp = 0;
};
