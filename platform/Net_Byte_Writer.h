#pragma once

#include "platform/Net_Types.h"

#include <string>

namespace platform {

// Appends little-endian fields to a byte buffer.
class Net_Byte_Writer {
 public:
  explicit Net_Byte_Writer(Net_Bytes &out) : out(out) {}

  void Write_U16(uint16_t value);
  void Write_U32(uint32_t value);
  void Write_Guid(const Net_Guid &guid);
  // A 32-bit count, then the bytes.
  void Write_Counted_Bytes(const Net_Bytes &bytes);
  // A 32-bit count of units, then the UTF-16LE units.
  void Write_Counted_Units(const std::u16string &units);
  void Write_Zeros(size_t count);

 private:
  Net_Bytes &out;
};

}  // namespace platform
