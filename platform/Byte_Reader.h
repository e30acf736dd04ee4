#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

// Reads fixed-width little-endian fields, front to back, from bytes it does
// not own: files, pack directories and records from peers alike. Every read
// is checked against the end. The first one that does not fit fails the
// reader for good: it and every read after it yield zero (or zero-filled
// bytes), so a decoder reads a whole layout and tests Ok once.
class Byte_Reader {
 public:
  explicit Byte_Reader(std::span<const uint8_t> bytes) : bytes(bytes) {}
  Byte_Reader(const uint8_t *data, size_t size) : bytes(data, data != nullptr ? size : 0) {}

  uint8_t Read_U8() { return static_cast<uint8_t>(Read_Little(1)); }
  uint16_t Read_U16() { return static_cast<uint16_t>(Read_Little(2)); }
  uint32_t Read_U32() { return static_cast<uint32_t>(Read_Little(4)); }
  uint64_t Read_U64() { return Read_Little(8); }
  int32_t Read_I32() { return static_cast<int32_t>(Read_U32()); }
  // An IEEE single float.
  float Read_F32() { return std::bit_cast<float>(Read_U32()); }
  // count bytes into destination, or count zeros there when they are not all
  // left. Returns Ok.
  bool Read_Bytes(void *destination, size_t count);
  // The next count bytes where they lie; empty when they are not all left.
  std::span<const uint8_t> Take(size_t count);
  void Skip(size_t count) { Take(count); }
  // Fails the reader as a read past the end would: for a field the caller
  // finds impossible, so that what follows it is not trusted either.
  void Fail() { failed = true; }

  bool Ok() const { return !failed; }
  // Bytes still to read; none once the reader has failed.
  size_t Remaining() const { return failed ? 0 : bytes.size() - position; }
  size_t Position() const { return position; }
  bool At_End() const { return Remaining() == 0; }

 private:
  uint64_t Read_Little(size_t count);

  std::span<const uint8_t> bytes;
  size_t position = 0;
  bool failed = false;
};

}  // namespace platform
