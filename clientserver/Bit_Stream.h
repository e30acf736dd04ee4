#pragma once

#include <cstdint>
#include <vector>

// A growable buffer of bits: values go in at the write position and come out
// at the read position, least significant bit first. Stream bit p is bit
// p mod 8 of byte p div 8, so a 32-bit value written at a byte boundary lies
// in little-endian order and nothing is ever padded between two values.
//
// Every access is bounded: asking for more bits than are unread empties the
// stream, gives zeros and raises the error flag; a write that would grow the
// buffer past MAX_BYTES drops its bits and raises the flag too. The flag
// stays set until Clear, so a reader can finish a message and then throw it
// away whole.
class Bit_Stream {
 public:
  explicit Bit_Stream(uint32_t bytes);
  Bit_Stream(const Bit_Stream &) = delete;
  Bit_Stream &operator=(const Bit_Stream &) = delete;

  void Write_Bit(bool bit);
  // Bit i of the result is bit (i mod 8) of source byte i div 8. Returns count.
  uint32_t Write_Bits(const void *source, uint32_t count);
  // The low count bits (at most 32) of value.
  void Write_Value(uint32_t value, uint32_t count);

  bool Read_Bit();
  // Bits of the last destination byte above count are left as they were.
  uint32_t Read_Bits(void *destination, uint32_t count);
  // count (at most 32) bits as the low bits of the result.
  uint32_t Read_Value(uint32_t count);

  // An integer known to lie in [lo, hi], in as many bits as hi - lo needs.
  void Write_Ranged(int32_t value, int32_t lo, int32_t hi);
  int32_t Read_Ranged(int32_t lo, int32_t hi);
  static uint32_t Ranged_Bit_Count(int32_t lo, int32_t hi);

  // Copies the unread bits of other onto the end of this stream.
  void Append(const Bit_Stream &other);

  // Unread content in bytes, a partial last byte counting as one.
  uint32_t Byte_Length() const;
  // Moves the unread content to a byte boundary; null when there is none.
  const uint8_t *Aligned_Data();
  // Aligns, then pads with zero bits up to the next byte boundary.
  void Align_And_Pad();

  // Empties the stream and lowers the error flag; the buffer is kept.
  void Clear();

  bool Is_Empty() const { return readPosition == writePosition; }
  bool Has_Error() const { return error; }
  uint32_t Read_Position() const { return readPosition; }
  uint32_t Write_Position() const { return writePosition; }
  uint32_t Unread_Bit_Count() const { return writePosition - readPosition; }
  uint32_t Capacity_Bits() const { return static_cast<uint32_t>(data.size()) * 8; }

  // The largest buffer a stream will hold; positions are 32-bit bit counts.
  static constexpr uint32_t MAX_BYTES = 1u << 28;

 private:
  bool Reserve_Bits(uint32_t count);
  uint32_t Peek_Value(uint32_t position, uint32_t count) const;
  void Store_Value(uint32_t position, uint32_t value, uint32_t count);
  bool Take_Bits(uint32_t count);
  void Move_Content_To_Start();

  std::vector<uint8_t> data;
  uint32_t readPosition = 0;
  uint32_t writePosition = 0;
  bool error = false;
};
