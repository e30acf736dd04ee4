/*
 * Implements reading and writing over a byte vector that grows as needed. It has no source and is
 * open for both directions; mapping is inherited, so Map gives out copies that later writes do not
 * change.
 */
#include "core/File_in_memory.h"

#include <cstring>
#include <utility>

File_in_memory::File_in_memory(const std::wstring &name, std::vector<uint8_t> bytes)
    : File(name, nullptr, true, true, false), bytes(std::move(bytes)) {}

bool File_in_memory::Read(void *const destination, const uint32_t length, const uint32_t offset) {
  // The sum is taken in 64 bits, so a large offset cannot wrap round and pass.
  if (uint64_t(offset) + length > bytes.size()) {
    return false;
  }
  if (length > 0) {
    std::memcpy(destination, bytes.data() + offset, length);
  }
  return true;
}

bool File_in_memory::Write(const void *const source, const uint32_t length, uint32_t offset) {
  if (offset == FILE_OFFSET_APPEND) {
    offset = static_cast<uint32_t>(bytes.size());
  }
  // A write may start at the end but not past it, so no gap arises: with 10 bytes, 5 written at 8
  // give 13, while offset 11 is refused.
  if (offset > bytes.size()) {
    return false;
  }
  const uint64_t end = uint64_t(offset) + length;
  // Get_Size reports 32 bits, so the contents must not outgrow them.
  if (end > UINT32_MAX) {
    return false;
  }
  if (end > bytes.size()) {
    bytes.resize(static_cast<size_t>(end));
  }
  if (length > 0) {
    std::memcpy(bytes.data() + offset, source, length);
  }
  return true;
}

bool File_in_memory::Replace(const void *const source, const uint32_t length) {
  const auto *const first = static_cast<const uint8_t *>(source);
  bytes.assign(first, first + length);
  return true;
}
