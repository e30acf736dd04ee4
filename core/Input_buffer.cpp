/*
 * Puts a true-or-false interface over the checked reader: each call takes from the reader first,
 * then asks whether it is still good before touching the caller's value.
 */
#include "core/Input_buffer.h"

#include <cstring>

Input_buffer::Input_buffer(const uint8_t *const bytes, const uint32_t length) : reader(bytes, length) {}

bool Input_buffer::Read(void *const destination, const uint32_t length) {
  const std::span<const uint8_t> taken = reader.Take(length);
  if (!reader.Ok()) {
    return false;
  }
  // memcpy must not be given a null pointer, even for zero bytes.
  if (length > 0) {
    std::memcpy(destination, taken.data(), length);
  }
  return true;
}

bool Input_buffer::Read_U8(uint8_t &value) { return Take(reader.Read_U8(), value); }

bool Input_buffer::Read_U32(uint32_t &value) { return Take(reader.Read_U32(), value); }

bool Input_buffer::Read_U64(uint64_t &value) { return Take(reader.Read_U64(), value); }
