/*
 * Takes bounds-checked slices from a byte span and builds little-endian integers from them, with
 * one sticky failure flag shared by all reads.
 */
#include "platform/Byte_Reader.h"

#include <cstring>

namespace platform {

std::span<const uint8_t> Byte_Reader::Take(const size_t count) {
  // Comparing with what remains avoids adding count to position, which could overflow.
  if (count > Remaining()) {
    failed = true;
    return {};
  }
  const std::span<const uint8_t> taken = bytes.subspan(position, count);
  position += count;
  return taken;
}

bool Byte_Reader::Read_Bytes(void *const destination, const size_t count) {
  const std::span<const uint8_t> taken = Take(count);
  if (failed) {
    if (count > 0) {
      std::memset(destination, 0, count);
    }
    return false;
  }
  if (count > 0) {
    std::memcpy(destination, taken.data(), count);
  }
  return true;
}

uint64_t Byte_Reader::Read_Little(const size_t count) {
  const std::span<const uint8_t> taken = Take(count);
  uint64_t value = 0;
  for (size_t i = 0; i < taken.size(); ++i) {
    // Bytes 0x34, 0x12 give 0x1234; a failed Take gives no bytes and so zero.
    value |= uint64_t{taken[i]} << (8 * i);
  }
  return value;
}

}  // namespace platform
