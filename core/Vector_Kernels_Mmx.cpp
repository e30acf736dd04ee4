// The MMX forms: the two gathers move each record as one 64-bit register,
// and the lighting works in integers, two colours at a time. Every form
// writes exactly its n records and leaves the floating-point state as it
// found it.

#include "core/Vector_Kernels.h"

#if defined(__MMX__)

#include <mmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

void *Mmx_Record_At(void *const base, const uInt32 stride, const uInt32 i) {
  return static_cast<unsigned char *>(base) + static_cast<std::size_t>(i) * stride;
}

void Store_64(void *const record, const __m64 value) { std::memcpy(record, &value, sizeof value); }

__m64 Load_64(const void *const record) {
  __m64 value;
  std::memcpy(&value, record, sizeof value);
  return value;
}

// Slot 0.
void Mmx_Gather_Colour_Pairs(const uInt32 n, const uInt32 *const colours, const uInt32 constant,
                             const uInt16 *const indices, void *const out, const uInt32 stride) {
  for (uInt32 i = 0; i < n; ++i) {
    const __m64 pair = _mm_set_pi32(static_cast<int>(constant), static_cast<int>(colours[indices[i]]));
    Store_64(Mmx_Record_At(out, stride, i), pair);
  }
  _mm_empty();
}

// Slot 6.
void Mmx_Gather_Doublewords(const uInt64 *const values, const uInt16 *const indices, const uInt32 n, void *const out,
                            const uInt32 stride) {
  for (uInt32 i = 0; i < n; ++i) {
    Store_64(Mmx_Record_At(out, stride, i), Load_64(&values[indices[i]]));
  }
  _mm_empty();
}

// An intensity as the integer round(255 * I); not lit (negative, 0 or not a
// number) is 0. From 256 on every lit channel saturates, so larger values
// are held there and the products below never leave 32 bits.
int32_t Integer_Intensity(const float intensity) {
  if (!(intensity > 0.0f)) {
    return 0;
  }
  return static_cast<int32_t>(std::lrintf(255.0f * std::min(intensity, 256.0f)));
}

// (i * c) >> 8 for each channel c of the light (four 16-bit words), as
// four 16-bit words saturated at 32767. The intensity is split into two halves that each fit
// a signed word, so that every product is exact in 32 bits.
__m64 Scaled_Light(const __m64 light, const int32_t intensity) {
  const int32_t first = std::min<int32_t>(intensity, 32767);
  const __m64 parts[2] = {_mm_set1_pi16(static_cast<short>(first)),
                          _mm_set1_pi16(static_cast<short>(intensity - first))};
  __m64 low = _mm_setzero_si64();   // channels 0 and 1 as 32-bit products
  __m64 high = _mm_setzero_si64();  // channels 2 and 3
  for (const __m64 part : parts) {
    const __m64 productLow = _mm_mullo_pi16(light, part);
    const __m64 productHigh = _mm_mulhi_pi16(light, part);
    low = _mm_add_pi32(low, _mm_unpacklo_pi16(productLow, productHigh));
    high = _mm_add_pi32(high, _mm_unpackhi_pi16(productLow, productHigh));
  }
  return _mm_packs_pi32(_mm_srli_pi32(low, 8), _mm_srli_pi32(high, 8));
}

// Slot 2: base plus the scaled light, each byte saturating on its own, so
// that the result keeps base's alpha.
void Mmx_Light_Colours(uInt32 *const out, const float *const intensities, const uInt32 n, const uInt32 light,
                       const uInt32 base) {
  // The light's alpha adds nothing.
  const __m64 lightWords =
      _mm_unpacklo_pi8(_mm_cvtsi32_si64(static_cast<int>(light & 0x00FFFFFFu)), _mm_setzero_si64());
  const __m64 bases = _mm_set1_pi32(static_cast<int>(base));
  uInt32 i = 0;
  for (; i + 2 <= n; i += 2) {
    const __m64 first = Scaled_Light(lightWords, Integer_Intensity(intensities[i]));
    const __m64 second = Scaled_Light(lightWords, Integer_Intensity(intensities[i + 1]));
    Store_64(&out[i], _mm_adds_pu8(_mm_packs_pu16(first, second), bases));
  }
  if (i < n) {
    const __m64 last = Scaled_Light(lightWords, Integer_Intensity(intensities[i]));
    out[i] = static_cast<uInt32>(_mm_cvtsi64_si32(_mm_adds_pu8(_mm_packs_pu16(last, last), bases)));
  }
  _mm_empty();
}

}  // namespace

bool Install_Mmx_Vector_Kernels(Vector_Kernels &table) {
  table.Gather_Colour_Pairs = Mmx_Gather_Colour_Pairs;
  table.Light_Colours = Mmx_Light_Colours;
  table.Gather_Doublewords = Mmx_Gather_Doublewords;
  return true;
}

#else

bool Install_Mmx_Vector_Kernels(Vector_Kernels &) { return false; }

#endif
