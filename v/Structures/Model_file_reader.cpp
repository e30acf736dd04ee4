#include "v/Structures/Model_file_reader.h"

#include <bit>
#include <cstring>

bool Model_file_reader::Take(const size_t length, const uint8_t *&at) {
  if (failed || length > Remaining()) {
    failed = true;
    return false;
  }
  at = bytes.data() + position;
  position += length;
  return true;
}

uint8_t Model_file_reader::U8() {
  const uint8_t *at = nullptr;
  return Take(1, at) ? at[0] : 0;
}

uint16_t Model_file_reader::U16() {
  const uint8_t *at = nullptr;
  return Take(2, at) ? static_cast<uint16_t>(at[0] | at[1] << 8) : 0;
}

uint32_t Model_file_reader::U32() {
  const uint8_t *at = nullptr;
  if (!Take(4, at)) {
    return 0;
  }
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
         static_cast<uint32_t>(at[3]) << 24;
}

float Model_file_reader::F32() { return std::bit_cast<float>(U32()); }

std::string Model_file_reader::String() {
  if (failed) {
    return {};
  }
  const uint8_t *const start = bytes.data() + position;
  const void *const zero = std::memchr(start, 0, Remaining());
  if (zero == nullptr) {
    failed = true;
    return {};
  }
  const size_t length = static_cast<const uint8_t *>(zero) - start;
  position += length + 1;
  return std::string(reinterpret_cast<const char *>(start), length);
}

bool Model_file_reader::Holds(const uint64_t itemSize, const uint64_t count) {
  // Neither factor of a file's counts exceeds 32 bits, so the product fits.
  if (itemSize * count > Remaining()) {
    failed = true;
  }
  return !failed;
}

void Model_file_reader::Skip(const uint64_t itemSize, const uint64_t count) {
  if (!Holds(itemSize, count)) {
    failed = true;
    return;
  }
  position += static_cast<size_t>(itemSize * count);
}
