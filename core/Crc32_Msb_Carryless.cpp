// The carry-less form of Crc32_Msb. The message is kept as four 128-bit
// polynomials, most significant bit first; each step multiplies them
// forward over the next 64 bytes by constants x^n mod P and adds the new
// bytes in, which leaves the CRC unchanged. The last 128 bits and the tail
// are finished by the sliced form.
#include "core/Crc32_Msb.h"

#if defined(__x86_64__) || defined(__i386__)

#include <cpuid.h>
#include <immintrin.h>

namespace {

constexpr uint32_t CARRYLESS_POLYNOMIAL = 0x04C11DB7u;
constexpr size_t BLOCK = 16;
constexpr size_t LANES = 4;

// x^n mod P, as the low 32 coefficients.
uint64_t Power_Of_X(const uint32_t n) {
  uint32_t value = 1;
  for (uint32_t i = 0; i < n; ++i) {
    value = (value & 0x80000000u) != 0 ? (value << 1) ^ CARRYLESS_POLYNOMIAL : value << 1;
  }
  return value;
}

// The pair that carries a 128-bit polynomial forward by distance bits:
// x^(distance + 64) for its high half, x^distance for its low half.
struct Fold_Constants {
  uint64_t high;
  uint64_t low;
};

const Fold_Constants &Fold_By(const uint32_t distance) {
  static const Fold_Constants by128{Power_Of_X(128 + 64), Power_Of_X(128)};
  static const Fold_Constants by512{Power_Of_X(512 + 64), Power_Of_X(512)};
  return distance == 512 ? by512 : by128;
}

__attribute__((target("pclmul,ssse3"))) __m128i Byte_Reverser() {
  return _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}

// Sixteen message bytes as a polynomial: the first byte's top bit is x^127.
__attribute__((target("pclmul,ssse3"))) __m128i Load_Polynomial(const uint8_t *const bytes, const __m128i reverser) {
  return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes)), reverser);
}

__attribute__((target("pclmul,ssse3"))) __m128i Fold_Forward(const __m128i value, const __m128i constants) {
  return _mm_xor_si128(_mm_clmulepi64_si128(value, constants, 0x00), _mm_clmulepi64_si128(value, constants, 0x11));
}

__attribute__((target("pclmul,ssse3"))) __m128i Fold_Multipliers(const Fold_Constants &fold) {
  return _mm_set_epi64x(static_cast<long long>(fold.high), static_cast<long long>(fold.low));
}

__attribute__((target("pclmul,ssse3"))) uint32_t Update_Carryless(const uint32_t state, const uint8_t *bytes,
                                                                   size_t length) {
  if (length < 2 * LANES * BLOCK) {
    return Crc32_Msb_Update_Sliced(state, bytes, length);
  }
  const __m128i reverser = Byte_Reverser();
  // The register stands for the first four bytes' worth of the message.
  __m128i lane[LANES];
  lane[0] = _mm_xor_si128(Load_Polynomial(bytes, reverser), _mm_set_epi32(static_cast<int>(state), 0, 0, 0));
  for (size_t i = 1; i < LANES; ++i) {
    lane[i] = Load_Polynomial(bytes + i * BLOCK, reverser);
  }
  bytes += LANES * BLOCK;
  length -= LANES * BLOCK;
  const __m128i by512 = Fold_Multipliers(Fold_By(512));
  for (; length >= LANES * BLOCK; bytes += LANES * BLOCK, length -= LANES * BLOCK) {
    for (size_t i = 0; i < LANES; ++i) {
      lane[i] = _mm_xor_si128(Fold_Forward(lane[i], by512), Load_Polynomial(bytes + i * BLOCK, reverser));
    }
  }
  const __m128i by128 = Fold_Multipliers(Fold_By(128));
  __m128i folded = lane[0];
  for (size_t i = 1; i < LANES; ++i) {
    folded = _mm_xor_si128(Fold_Forward(folded, by128), lane[i]);
  }
  for (; length >= BLOCK; bytes += BLOCK, length -= BLOCK) {
    folded = _mm_xor_si128(Fold_Forward(folded, by128), Load_Polynomial(bytes, reverser));
  }
  // What is left is congruent to the message so far: its CRC from 0 is the register.
  alignas(16) uint8_t remainder[BLOCK];
  _mm_store_si128(reinterpret_cast<__m128i *>(remainder), _mm_shuffle_epi8(folded, reverser));
  return Crc32_Msb_Update_Sliced(Crc32_Msb_Update_Sliced(0, remainder, BLOCK), bytes, length);
}

bool Has_Carryless_Multiply() {
  unsigned int eax = 0;
  unsigned int ebx = 0;
  unsigned int ecx = 0;
  unsigned int edx = 0;
  return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_PCLMUL) != 0 && (ecx & bit_SSSE3) != 0;
}

}  // namespace

Crc32_Msb_Update Crc32_Msb_Carryless_Form() { return Has_Carryless_Multiply() ? Update_Carryless : nullptr; }

#else

Crc32_Msb_Update Crc32_Msb_Carryless_Form() { return nullptr; }

#endif
