#pragma once

#include "platform/Net_Types.h"

#include <string>

namespace platform {

// Reads little-endian fields from bytes that came from a peer. Every read is
// checked against the end; the first read that does not fit fails the reader
// for good, and the failed read yields zero or empty, so a decoder can read a
// whole layout and test Ok once.
class Net_Byte_Reader {
 public:
  Net_Byte_Reader(const uint8_t *bytes, size_t size) : bytes(bytes), size(size) {}

  uint16_t Read_U16();
  uint32_t Read_U32();
  Net_Guid Read_Guid();
  // A 32-bit count, then that many bytes; a count above maximumCount fails
  // before anything is allocated.
  Net_Bytes Read_Counted_Bytes(uint32_t maximumCount);
  std::u16string Read_Counted_Units(uint32_t maximumCount);

  bool Ok() const { return !failed; }
  bool At_End() const { return position == size; }

 private:
  bool Take(size_t count);

  const uint8_t *bytes;
  size_t size;
  size_t position = 0;
  bool failed = false;
};

}  // namespace platform
