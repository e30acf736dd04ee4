#pragma once

#include <cstdint>

class Frame_Message_Handler;

// A frame that has arrived, checked before any of its messages is handed on.
// It does not own its bytes: they must outlive it.
class Received_Frame {
 public:
  // Message bytes with the message count and time stamp passed beside them,
  // as a frame built in the same process is delivered. Bytes after the last
  // message (padding, a trailing stamp and count) are not read.
  Received_Frame(const uint8_t *messages, uint32_t size, int32_t count, uint32_t timeStamp);

  // A frame as the transport carries it: marker, messages, padding, stamp
  // and count. Invalid unless it holds at least those three words and starts
  // with the marker.
  static Received_Frame From_Wire(const uint8_t *bytes, uint32_t size);

  // False for a frame that is dropped before any message is read: a wrong
  // marker, too short, or a count that cannot fit its bytes.
  bool Is_Valid() const { return valid; }
  const uint8_t *Messages() const { return messages; }
  uint32_t Size() const { return size; }
  int32_t Message_Count() const { return count; }
  uint32_t Time_Stamp() const { return timeStamp; }

  // Reads each message's target and lets handler read the message, through
  // one received packet stamped with the frame's time. Stops, returning
  // false, at the first read past the end of the frame; the messages after
  // that point are dropped.
  bool Deliver(Frame_Message_Handler &handler) const;

 private:
  Received_Frame() = default;

  const uint8_t *messages = nullptr;
  uint32_t size = 0;
  int32_t count = 0;
  uint32_t timeStamp = 0;
  bool valid = false;
};
