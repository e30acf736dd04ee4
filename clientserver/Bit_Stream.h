#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

// A growable buffer of bits: values go in at the write position and come out
// at the read position, least significant bit first. Stream bit p is bit
// p mod 8 of byte p div 8, so a 32-bit value written at a byte boundary lies
// in little-endian order and nothing is ever padded between two values.
//
// Every access is bounded: asking for more bits than are unread empties the
// stream, gives zeros and raises the error flag; a write that would grow the
// buffer past MAX_BYTES drops its bits and raises the flag too, and so does
// a value of more than 32 bits. The flag stays set until Clear, so a reader
// can finish a message and then throw it away whole.
//
// Every message of the game goes through here bit by bit, so the common
// case of a value that fits and is there to read is inline.
class Bit_Stream {
 public:
  explicit Bit_Stream(uint32_t bytes);
  Bit_Stream(const Bit_Stream &) = delete;
  Bit_Stream &operator=(const Bit_Stream &) = delete;

  void Write_Bit(bool bit) { Write_Value(bit ? 1 : 0, 1); }
  // Bit i of the result is bit (i mod 8) of source byte i div 8. Returns count.
  uint32_t Write_Bits(const void *source, uint32_t count);
  // The low count bits (at most 32) of value.
  void Write_Value(uint32_t value, uint32_t count) {
    // count - 1 < 32: 1 to 32 bits, 0 wrapping round to the largest count.
    if (count - 1 < 32 && uint64_t{writePosition} + count <= capacityBits) {
      Store_Bits(writePosition, value, count);
      writePosition += count;
      return;
    }
    Write_Value_Growing(value, count);
  }

  bool Read_Bit() { return Read_Value(1) != 0; }
  // Bits of the last destination byte above count are left as they were.
  uint32_t Read_Bits(void *destination, uint32_t count);
  // count (at most 32) bits as the low bits of the result.
  uint32_t Read_Value(uint32_t count) {
    if (count - 1 < 32 && count <= Unread_Bit_Count()) {
      const uint32_t value = static_cast<uint32_t>(Peek_Bits(readPosition, count));
      Advance_Read(count);
      return value;
    }
    return Read_Value_Short(count);
  }

  // An integer in [lo, hi], in as many bits as hi - lo needs. Those bits can
  // hold more than the range: a value read above hi, like one asked for
  // with hi below lo, raises the error flag, empties the stream and reads as
  // lo, so the message is refused like a short one. Writing a value outside
  // its range is the writer's fault: nothing is written, the flag is raised
  // and a diagnostic names the value, so no bits go out that would read back
  // as another value.
  void Write_Ranged(int32_t value, int32_t lo, int32_t hi) {
    if (lo <= value && value <= hi) {
      Write_Value(static_cast<uint32_t>(value) - static_cast<uint32_t>(lo), Ranged_Bit_Count(lo, hi));
      return;
    }
    Refuse_Ranged_Write(value, lo, hi);
  }
  int32_t Read_Ranged(int32_t lo, int32_t hi) {
    const uint32_t offset = Read_Value(Ranged_Bit_Count(lo, hi));
    if (lo <= hi && offset <= static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo)) {
      return static_cast<int32_t>(static_cast<uint32_t>(lo) + offset);
    }
    Refuse_Read();
    return lo;
  }
  static uint32_t Ranged_Bit_Count(int32_t lo, int32_t hi) {
    return static_cast<uint32_t>(std::bit_width(static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo)));
  }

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
  uint32_t Capacity_Bits() const { return capacityBits; }

  // The largest buffer a stream will hold; positions are 32-bit bit counts.
  static constexpr uint32_t MAX_BYTES = 1u << 28;

 private:
  // Bits move through the aligned 64-bit words that hold them. The buffer
  // carries one word beyond its capacity for the last value's word to
  // overhang into; those bytes never hold content.
  static constexpr uint32_t WORD_BITS = 64;
  static constexpr uint32_t WORD_BYTES = 8;

  static constexpr uint64_t Low_Bits(const uint32_t count) {
    return count >= WORD_BITS ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
  }
  static uint64_t Load_Word(const uint8_t *bytes) {
    uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
      word = __builtin_bswap64(word);
    }
    return word;
  }
  static void Store_Word(uint8_t *bytes, uint64_t word) {
    if constexpr (std::endian::native == std::endian::big) {
      word = __builtin_bswap64(word);
    }
    std::memcpy(bytes, &word, sizeof word);
  }

  // The count (at most 64) bits at position, which must lie within the
  // capacity.
  uint64_t Peek_Bits(const uint32_t position, const uint32_t count) const {
    const uint8_t *const word = &data[(position / WORD_BITS) * WORD_BYTES];
    const uint32_t shift = position % WORD_BITS;
    uint64_t bits = Load_Word(word) >> shift;
    if (shift + count > WORD_BITS) {
      bits |= Load_Word(word + WORD_BYTES) << (WORD_BITS - shift);
    }
    return bits & Low_Bits(count);
  }
  // Sets count (at most 64) bits at position, within the capacity, and
  // leaves every other bit as it was, so that content can be moved down
  // within one buffer.
  void Store_Bits(const uint32_t position, const uint64_t value, const uint32_t count) {
    uint8_t *const word = &data[(position / WORD_BITS) * WORD_BYTES];
    const uint32_t shift = position % WORD_BITS;
    const uint64_t bits = value & Low_Bits(count);
    Store_Word(word, (Load_Word(word) & ~(Low_Bits(count) << shift)) | (bits << shift));
    if (shift + count > WORD_BITS) {
      const uint64_t highMask = Low_Bits(shift + count - WORD_BITS);
      Store_Word(word + WORD_BYTES, (Load_Word(word + WORD_BYTES) & ~highMask) | (bits >> (WORD_BITS - shift)));
    }
  }
  // Once everything written has been read the stream starts again at bit 0.
  void Advance_Read(const uint32_t count) {
    readPosition += count;
    if (readPosition == writePosition) {
      readPosition = 0;
      writePosition = 0;
    }
  }

  void Write_Value_Growing(uint32_t value, uint32_t count);
  void Refuse_Ranged_Write(int32_t value, int32_t lo, int32_t hi);
  void Refuse_Read();
  uint32_t Read_Value_Short(uint32_t count);
  bool Reserve_Bits(uint32_t count);
  bool Take_Bits(uint32_t count);
  void Move_Content_To_Start();

  std::vector<uint8_t> data;
  uint32_t capacityBits = 0;
  uint32_t readPosition = 0;
  uint32_t writePosition = 0;
  bool error = false;
};
