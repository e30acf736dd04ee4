#include "core/Input_buffer.h"

#include <cstring>

Input_buffer::Input_buffer(const uint8_t *const bytes, const uint32_t length) : cursor(bytes), end(bytes + length) {}

bool Input_buffer::Read(void *const destination, const uint32_t length) {
  if (length > Remaining()) {
    return false;
  }
  if (length > 0) {
    std::memcpy(destination, cursor, length);
  }
  cursor += length;
  return true;
}

bool Input_buffer::Read_U8(uint8_t &value) { return Read(&value, 1); }

bool Input_buffer::Read_U32(uint32_t &value) {
  uint8_t bytes[4];
  if (!Read(bytes, 4)) {
    return false;
  }
  value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
          static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  return true;
}

bool Input_buffer::Read_U64(uint64_t &value) {
  uint32_t low = 0;
  uint32_t high = 0;
  if (!Read_U32(low) || !Read_U32(high)) {
    return false;
  }
  value = static_cast<uint64_t>(high) << 32 | low;
  return true;
}
