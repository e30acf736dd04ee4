#pragma once

#include "platform/Byte_Reader.h"

#include <cstdint>
#include <span>
#include <string>

// Reads the little-endian fields of mesh and animation files from bytes the
// caller keeps. A read that does not fit copies nothing, yields zero and sets
// a failure flag that stays set, so a block is read whole and checked once.
class Model_file_reader {
 public:
  explicit Model_file_reader(std::span<const uint8_t> bytes) : reader(bytes) {}

  uint8_t U8() { return reader.Read_U8(); }
  uint16_t U16() { return reader.Read_U16(); }
  uint32_t U32() { return reader.Read_U32(); }
  float F32() { return reader.Read_F32(); }
  // The bytes up to a zero byte, which is consumed; a string that meets the
  // end of the data fails.
  std::string String();
  // Steps over count items of itemSize bytes; the product is taken in 64 bits.
  void Skip(uint64_t itemSize, uint64_t count);

  bool Failed() const { return !reader.Ok(); }
  uint64_t Remaining() const { return reader.Remaining(); }
  // Whether count items of itemSize bytes are still there, failing the read
  // when not: lets a reader refuse a count before it allocates for it.
  bool Holds(uint64_t itemSize, uint64_t count);

 private:
  platform::Byte_Reader reader;
};
