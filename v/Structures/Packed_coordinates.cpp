/*
 * Converts one axis of points between floats and packed words, and between file order and mesh
 * point order. Pack quantises floats, Read and Write move stored steps through the remap, and
 * Value and Decode turn steps back into floats. Because a remap can move a value to a slot of
 * another width, values travel between slots in a common 11-bit form.
 */
#include "v/Structures/Packed_coordinates.h"

#include "v/Structures/Model_file_reader.h"
#include "v/Structures/Model_file_writer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t FINE_MASK = 0x3FF;
constexpr uint32_t COARSE_MASK = 0x7FF;
constexpr uint32_t SHIFTS[3] = {0, 10, 21};

uint32_t Field(const uint32_t word, const uint32_t slot) {
  return (word >> SHIFTS[slot]) & (slot == 0 ? FINE_MASK : COARSE_MASK);
}

// Doubling puts a fine count on nearly the coarse scale: a full 1023 becomes 2046 of 2047, so a
// value moved from slot 0 to another slot reads very slightly low.
uint32_t Widened(const uint32_t word, const uint32_t slot) {
  return slot == 0 ? Field(word, 0) * 2 : Field(word, slot);
}

// Slot 0 drops the lowest bit, so 2047 and 2046 both become 1023. That branch does not mask wide,
// which must therefore be below 2048.
uint32_t With_Wide_Field(const uint32_t word, const uint32_t slot, const uint32_t wide) {
  if (slot == 0) {
    return (word & ~FINE_MASK) | (wide >> 1);
  }
  return (word & ~(COARSE_MASK << SHIFTS[slot])) | (wide & COARSE_MASK) << SHIFTS[slot];
}

}  // namespace

// Both steps derive from range, so range is changed through here to keep the three in agreement.
void Packed_coordinates::Set_Range(const float newRange) {
  range = newRange;
  fineStep = range * (1.0f / 1023.0f);
  coarseStep = range * (1.0f / 2047.0f);
}

uint32_t Packed_coordinates::Wide_Field(const uint32_t point) const { return Widened(words[point / 3], point % 3); }

void Packed_coordinates::Set_Wide_Field(const uint32_t point, const uint32_t wide) {
  words[point / 3] = With_Wide_Field(words[point / 3], point % 3, wide);
}

void Packed_coordinates::Read(Model_file_reader &reader, const std::span<const uint32_t> remap,
                              const uint32_t memoryCount) {
  base = reader.F32();
  Set_Range(reader.F32());
  // Starting from zero means a point that no remap entry names decodes to base.
  words.assign(Word_Count(memoryCount), 0);
  const uint32_t valueCount = static_cast<uint32_t>(remap.size());
  uint32_t word = 0;
  for (uint32_t i = 0; i < valueCount; ++i) {
    // A new word is due at every third value, so four values read two words. If two entries name
    // the same point, the later value stays.
    if (i % 3 == 0) {
      word = reader.U32();
    }
    Set_Wide_Field(remap[i], Widened(word, i % 3));
  }
}

void Packed_coordinates::Write(Model_file_writer &writer, const std::span<const uint32_t> remap) const {
  writer.F32(base);
  writer.F32(range);
  const uint32_t valueCount = static_cast<uint32_t>(remap.size());
  for (uint32_t w = 0; w < Word_Count(valueCount); ++w) {
    // Slots past the last value stay zero in the final word.
    uint32_t word = 0;
    for (uint32_t i = w * 3; i < std::min(valueCount, w * 3 + 3); ++i) {
      word = With_Wide_Field(word, i % 3, Wide_Field(remap[i]));
    }
    writer.U32(word);
  }
}

// Base is the lowest value and range the spread. With values from 0 to 1023, a 100 is stored as
// 100 fine steps in slot 0, or as 200 coarse steps of about 0.5 elsewhere.
void Packed_coordinates::Pack(const std::span<const float> values) {
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  base = values.empty() ? 0.0f : *low;
  Set_Range(values.empty() ? 0.0f : *high - *low);
  words.assign(Word_Count(static_cast<uint32_t>(values.size())), 0);
  for (uint32_t p = 0; p < values.size(); ++p) {
    const float step = p % 3 == 0 ? fineStep : coarseStep;
    const uint32_t limit = p % 3 == 0 ? FINE_MASK : COARSE_MASK;
    // Equal values give a zero step; the test avoids dividing by it and stores 0, which decodes to
    // base.
    const float steps = step > 0.0f ? std::round((values[p] - base) / step) : 0.0f;
    const uint32_t q = std::min(limit, static_cast<uint32_t>(std::max(0.0f, steps)));
    // Set_Wide_Field halves slot 0 again, so the doubling here loses nothing.
    Set_Wide_Field(p, p % 3 == 0 ? q * 2 : q);
  }
}

float Packed_coordinates::Value(const uint32_t point) const {
  const uint32_t slot = point % 3;
  return base + static_cast<float>(Field(words[point / 3], slot)) * (slot == 0 ? fineStep : coarseStep);
}

void Packed_coordinates::Decode(float *out, uint32_t count, const uint32_t stride) const {
  // The limit is in whole words, so it can include unused slots of the last word.
  count = std::min(count, static_cast<uint32_t>(words.size()) * 3);
  const uint32_t whole = count / 3;
  for (uint32_t w = 0; w < whole; ++w, out += 3 * stride) {
    const uint32_t word = words[w];
    out[0] = base + static_cast<float>(word & FINE_MASK) * fineStep;
    out[stride] = base + static_cast<float>((word >> 10) & COARSE_MASK) * coarseStep;
    out[2 * stride] = base + static_cast<float>(word >> 21) * coarseStep;
  }
  // The one or two points left after the whole words: a count of 7 decodes two words above and
  // point 6 here.
  for (uint32_t p = whole * 3; p < count; ++p, out += stride) {
    *out = Value(p);
  }
}
