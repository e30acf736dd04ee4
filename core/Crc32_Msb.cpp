/*
 * Computes the CRC by running a 32-bit register over the bytes, using the carry-less form when
 * there is one and the sliced form otherwise. The choice and the lookup tables are each made once,
 * on first use, and kept in function statics. The update forms take and return the raw register,
 * so calls can be chained over consecutive pieces; Crc32_Msb adds the start value and the final
 * complement.
 */
#include "core/Crc32_Msb.h"

#include <array>
#include <bit>
#include <cstring>

namespace {

constexpr uint32_t POLYNOMIAL = 0x04C11DB7u;
constexpr size_t SLICES = 16;

// table[k][b]: the register after byte b followed by k zero bytes, from 0.
using Slice_Tables = std::array<std::array<uint32_t, 256>, SLICES>;

Slice_Tables Build_Tables() {
  Slice_Tables tables{};
  for (uint32_t i = 0; i < 256; ++i) {
    // The byte enters at the top of the register, since the most significant bit leaves first:
    // entry 1 shifts up seven times, then drops out and leaves 0x04C11DB7.
    uint32_t entry = i << 24;
    for (int bit = 0; bit < 8; ++bit) {
      entry = (entry & 0x80000000u) != 0 ? (entry << 1) ^ POLYNOMIAL : entry << 1;
    }
    tables[0][i] = entry;
  }
  for (size_t k = 1; k < SLICES; ++k) {
    for (uint32_t i = 0; i < 256; ++i) {
      const uint32_t previous = tables[k - 1][i];
      // Runs one more zero byte through the previous table's entry: tables[1][1] is 0xC11DB700 ^
      // tables[0][4] = 0xD219C1DC.
      tables[k][i] = (previous << 8) ^ tables[0][previous >> 24];
    }
  }
  return tables;
}

const Slice_Tables &Tables() {
  static const Slice_Tables tables = Build_Tables();
  return tables;
}

uint32_t Load_Big_Endian(const uint8_t *const bytes) {
  uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  // The first byte in memory has to land in the top bits, whatever the processor's byte order.
  if constexpr (std::endian::native == std::endian::little) {
    word = __builtin_bswap32(word);
  }
  return word;
}

uint32_t Update_Bytewise(uint32_t state, const uint8_t *const bytes, const size_t length) {
  const std::array<uint32_t, 256> &table = Tables()[0];
  for (size_t i = 0; i < length; ++i) {
    state = table[(state >> 24) ^ bytes[i]] ^ (state << 8);
  }
  return state;
}

Crc32_Msb_Forms Build_Forms() {
  Crc32_Msb_Forms forms{};
  forms.bytewise = Update_Bytewise;
  forms.sliced = Crc32_Msb_Update_Sliced;
  forms.carryless = Crc32_Msb_Carryless_Form();
  forms.selected = forms.carryless != nullptr ? forms.carryless : forms.sliced;
  return forms;
}

}  // namespace

uint32_t Crc32_Msb_Update_Sliced(uint32_t state, const uint8_t *bytes, size_t length) {
  const Slice_Tables &t = Tables();
  for (; length >= SLICES; bytes += SLICES, length -= SLICES) {
    // The register lines up with the first four bytes; byte j of the block
    // is followed by 15 - j more, which picks its table.
    const uint32_t a = state ^ Load_Big_Endian(bytes);
    const uint32_t b = Load_Big_Endian(bytes + 4);
    const uint32_t c = Load_Big_Endian(bytes + 8);
    const uint32_t d = Load_Big_Endian(bytes + 12);
    state = t[15][a >> 24] ^ t[14][(a >> 16) & 0xFF] ^ t[13][(a >> 8) & 0xFF] ^ t[12][a & 0xFF] ^
            t[11][b >> 24] ^ t[10][(b >> 16) & 0xFF] ^ t[9][(b >> 8) & 0xFF] ^ t[8][b & 0xFF] ^
            t[7][c >> 24] ^ t[6][(c >> 16) & 0xFF] ^ t[5][(c >> 8) & 0xFF] ^ t[4][c & 0xFF] ^
            t[3][d >> 24] ^ t[2][(d >> 16) & 0xFF] ^ t[1][(d >> 8) & 0xFF] ^ t[0][d & 0xFF];
  }
  // At most 15 bytes are left, and they continue from the same register.
  return Update_Bytewise(state, bytes, length);
}

const Crc32_Msb_Forms &Get_Crc32_Msb_Forms() {
  static const Crc32_Msb_Forms forms = Build_Forms();
  return forms;
}

uint32_t Crc32_Msb(const void *const bytes, const uint32_t length) {
  // A length of 0 gives 0, as the start value and the complement cancel.
  return Get_Crc32_Msb_Forms().selected(0xFFFFFFFFu, static_cast<const uint8_t *>(bytes), length) ^ 0xFFFFFFFFu;
}
