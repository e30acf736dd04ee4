/*
 * Reads length-prefixed fields whose counts come from the peer, checking each count before memory
 * is set aside for it.
 */
#include "platform/Net_Byte_Reader.h"

#include <algorithm>

namespace platform {

Net_Guid Net_Byte_Reader::Read_Guid() {
  Net_Guid guid{};
  Read_Bytes(guid.data(), guid.size());
  return guid;
}

Net_Bytes Net_Byte_Reader::Read_Counted_Bytes(const uint32_t maximumCount) {
  const uint32_t count = Read_U32();
  if (count > maximumCount) {
    Fail();
  }
  const std::span<const uint8_t> taken = Take(Ok() ? count : 0);
  return Ok() ? Net_Bytes(taken.begin(), taken.end()) : Net_Bytes();
}

std::u16string Net_Byte_Reader::Read_Counted_Units(const uint32_t maximumCount) {
  const uint32_t count = Read_U32();
  // The count is in units of two bytes: 5 units need 10 bytes remaining. Checking this first keeps
  // a short record from causing a large allocation.
  if (count > maximumCount || size_t{count} * 2 > Remaining()) {
    Fail();
  }
  if (!Ok()) {
    return {};
  }
  std::u16string units(count, u'\0');
  for (char16_t &unit : units) {
    unit = static_cast<char16_t>(Read_U16());
  }
  return units;
}

}  // namespace platform
