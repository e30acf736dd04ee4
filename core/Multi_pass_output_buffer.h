#pragma once

#include <cstdint>
#include <vector>

// Lets one serialisation routine first count its bytes and then write them
// into a block of exactly that size:
//   Multi_pass_output_buffer out;
//   do { ...out.Write(...)... } while (out.Next_Pass());
class Multi_pass_output_buffer {
 public:
  Multi_pass_output_buffer() = default;
  virtual ~Multi_pass_output_buffer() = default;

  void Write(const void *source, uint32_t length);
  void Write_U8(uint8_t value);
  // Little-endian.
  void Write_U32(uint32_t value);
  void Write_U64(uint64_t value);
  // True after the counting pass (the block is allocated); false after writing.
  bool Next_Pass();

  uint32_t Get_Size() const { return total; }
  const uint8_t *Get_Data() const { return data.data(); }

 private:
  int pass = 1;
  uint32_t total = 0;
  std::vector<uint8_t> data;
  uint32_t writePosition = 0;
};
