#pragma once

#include <cstdint>
#include <span>
#include <vector>

class Model_file_reader;
class Model_file_writer;

// One key of one axis of an animation: every value quantised, three to a
// 32-bit word. Value j lives in word j / 3: slot 0 (bits 0 to 9) counts fine
// steps of range / 1023, slots 1 (bits 10 to 20) and 2 (bits 21 to 31)
// coarse steps of range / 2047, each above base. In memory the values are in
// mesh point order.
class Packed_coordinates {
 public:
  // The file's record of n values: base, range and the words.
  static uint64_t File_Size(uint32_t valueCount) { return 8 + 4 * static_cast<uint64_t>(Word_Count(valueCount)); }
  static uint32_t Word_Count(uint32_t valueCount) { return (valueCount + 2) / 3; }

  // Reads a record whose value i belongs to mesh point remap[i]; memoryCount
  // is the number of mesh points the words must hold. Entries of the remap
  // are below memoryCount (the mesh reader checks them).
  void Read(Model_file_reader &reader, std::span<const uint32_t> remap, uint32_t memoryCount);
  // The record back in file order: value i is taken from point remap[i].
  void Write(Model_file_writer &writer, std::span<const uint32_t> remap) const;
  // Quantises values given in mesh point order.
  void Pack(std::span<const float> values);

  float Value(uint32_t point) const;
  // The first count values in point order, to out, out + stride ... (floats);
  // count stops at the points held.
  void Decode(float *out, uint32_t count, uint32_t stride) const;

  float base = 0.0f;
  float range = 0.0f;
  float fineStep = 0.0f;
  float coarseStep = 0.0f;
  std::vector<uint32_t> words;

 private:
  // The value of a slot widened to 11 bits: a slot-0 value is doubled.
  uint32_t Wide_Field(uint32_t point) const;
  void Set_Wide_Field(uint32_t point, uint32_t wide);
  void Set_Range(float newRange);
};
