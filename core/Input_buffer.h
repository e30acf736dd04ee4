#pragma once

#include "platform/Byte_Reader.h"

#include <cstdint>

// Reads a block of bytes owned by the caller from front to back. Every read
// is checked against the end: a read that does not fit copies nothing and
// fails, and so does every read after it, so a truncated or lying pack
// directory cannot be read past.
class Input_buffer {
 public:
  Input_buffer(const uint8_t *bytes, uint32_t length);
  virtual ~Input_buffer() = default;

  bool Read(void *destination, uint32_t length);
  bool Read_U8(uint8_t &value);
  // Little-endian.
  bool Read_U32(uint32_t &value);
  bool Read_U64(uint64_t &value);
  uint32_t Remaining() const { return static_cast<uint32_t>(reader.Remaining()); }

 private:
  // The value read, or false with value untouched.
  template <typename Value>
  bool Take(Value read, Value &value) {
    if (!reader.Ok()) {
      return false;
    }
    value = read;
    return true;
  }

  platform::Byte_Reader reader;
};
