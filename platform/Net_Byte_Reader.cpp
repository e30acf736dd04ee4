#include "platform/Net_Byte_Reader.h"

#include <algorithm>

namespace platform {

bool Net_Byte_Reader::Take(const size_t count) {
  if (failed || count > size - position) {
    failed = true;
    return false;
  }
  position += count;
  return true;
}

uint16_t Net_Byte_Reader::Read_U16() {
  if (!Take(2)) {
    return 0;
  }
  const uint8_t *p = bytes + position - 2;
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Net_Byte_Reader::Read_U32() {
  const uint32_t low = Read_U16();
  const uint32_t high = Read_U16();
  return failed ? 0 : (low | (high << 16));
}

Net_Guid Net_Byte_Reader::Read_Guid() {
  Net_Guid guid{};
  if (Take(guid.size())) {
    std::copy_n(bytes + position - guid.size(), guid.size(), guid.begin());
  }
  return guid;
}

Net_Bytes Net_Byte_Reader::Read_Counted_Bytes(const uint32_t maximumCount) {
  const uint32_t count = Read_U32();
  if (failed || count > maximumCount || !Take(count)) {
    failed = true;
    return {};
  }
  const uint8_t *p = bytes + position - count;
  return Net_Bytes(p, p + count);
}

std::u16string Net_Byte_Reader::Read_Counted_Units(const uint32_t maximumCount) {
  const uint32_t count = Read_U32();
  if (failed || count > maximumCount || !Take(size_t{count} * 2)) {
    failed = true;
    return {};
  }
  const uint8_t *p = bytes + position - size_t{count} * 2;
  std::u16string units(count, u'\0');
  for (uint32_t i = 0; i < count; ++i) {
    units[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
  }
  return units;
}

}  // namespace platform
