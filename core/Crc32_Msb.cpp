#include "core/Crc32_Msb.h"

#include <array>

namespace {

constexpr uint32_t POLYNOMIAL = 0x04C11DB7u;

std::array<uint32_t, 256> Build_Table() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t entry = i << 24;
    for (int bit = 0; bit < 8; ++bit) {
      entry = (entry & 0x80000000u) != 0 ? (entry << 1) ^ POLYNOMIAL : entry << 1;
    }
    table[i] = entry;
  }
  return table;
}

}  // namespace

uint32_t Crc32_Msb(const void *const bytes, const uint32_t length) {
  static const std::array<uint32_t, 256> table = Build_Table();
  const uint8_t *const data = static_cast<const uint8_t *>(bytes);
  uint32_t crc = 0xFFFFFFFFu;
  for (uint32_t i = 0; i < length; ++i) {
    crc = table[(crc >> 24) ^ data[i]] ^ (crc << 8);
  }
  return crc ^ 0xFFFFFFFFu;
}
