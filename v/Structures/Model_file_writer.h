#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Appends the little-endian fields of mesh and animation files.
class Model_file_writer {
 public:
  explicit Model_file_writer(std::vector<uint8_t> &out) : out(out) {}

  void U8(uint8_t value) { out.push_back(value); }
  void U16(uint16_t value);
  void U32(uint32_t value);
  void F32(float value);
  // The text and its terminating zero byte.
  void String(const std::string &text);

 private:
  std::vector<uint8_t> &out;
};
