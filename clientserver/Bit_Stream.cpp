#include "clientserver/Bit_Stream.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr uint64_t Low_Bits(const uint32_t count) { return (uint64_t{1} << count) - 1; }

// The smallest buffer a full stream grows to, so that a stream made for
// zero bytes still grows.
constexpr uint32_t MIN_GROWN_BYTES = 8;

}  // namespace

Bit_Stream::Bit_Stream(const uint32_t bytes) {
  if (bytes > MAX_BYTES) {
    error = true;
    return;
  }
  data.resize(bytes);
}

// Doubles the buffer until count more bits fit, which with nothing read is
// the same doubling as growing bit by bit. False, with the error raised, when
// the stream would outgrow MAX_BYTES.
bool Bit_Stream::Reserve_Bits(const uint32_t count) {
  const uint64_t neededBits = uint64_t{writePosition} + count;
  if (neededBits <= Capacity_Bits()) {
    return true;
  }
  if (neededBits > uint64_t{MAX_BYTES} * 8) {
    error = true;
    return false;
  }
  uint64_t bytes = std::max<uint64_t>(data.size(), MIN_GROWN_BYTES);
  while (bytes * 8 < neededBits) {
    bytes *= 2;
  }
  data.resize(static_cast<size_t>(std::min<uint64_t>(bytes, MAX_BYTES)));
  return true;
}

// The count (at most 32) bits at position, which must lie in the buffer.
uint32_t Bit_Stream::Peek_Value(const uint32_t position, const uint32_t count) const {
  if (count == 0) {
    return 0;
  }
  const uint32_t first = position >> 3;
  const uint32_t last = (position + count - 1) >> 3;
  uint64_t bits = 0;
  for (uint32_t i = last + 1; i-- > first;) {
    bits = (bits << 8) | data[i];
  }
  return static_cast<uint32_t>((bits >> (position & 7)) & Low_Bits(count));
}

// Sets count (at most 32) bits at position and leaves every other bit as it
// was, so that content can be moved down within one buffer.
void Bit_Stream::Store_Value(const uint32_t position, const uint32_t value, const uint32_t count) {
  if (count == 0) {
    return;
  }
  const uint32_t shift = position & 7;
  const uint64_t mask = Low_Bits(count) << shift;
  const uint64_t bits = (uint64_t{value} << shift) & mask;
  const uint32_t first = position >> 3;
  const uint32_t byteCount = (shift + count + 7) / 8;
  for (uint32_t i = 0; i < byteCount; ++i) {
    const uint8_t byteMask = static_cast<uint8_t>(mask >> (8 * i));
    const uint8_t byteBits = static_cast<uint8_t>(bits >> (8 * i));
    data[first + i] = static_cast<uint8_t>((data[first + i] & ~byteMask) | byteBits);
  }
}

void Bit_Stream::Write_Value(const uint32_t value, const uint32_t count) {
  if (count == 0 || !Reserve_Bits(count)) {
    return;
  }
  Store_Value(writePosition, value, count);
  writePosition += count;
}

void Bit_Stream::Write_Bit(const bool bit) { Write_Value(bit ? 1 : 0, 1); }

uint32_t Bit_Stream::Write_Bits(const void *source, const uint32_t count) {
  if (count == 0 || !Reserve_Bits(count)) {
    return 0;
  }
  const uint8_t *bytes = static_cast<const uint8_t *>(source);
  const uint32_t wholeBytes = count / 8;
  if ((writePosition & 7) == 0) {
    if (wholeBytes != 0) {
      std::memcpy(&data[writePosition >> 3], bytes, wholeBytes);
    }
  } else {
    for (uint32_t i = 0; i < wholeBytes; ++i) {
      Store_Value(writePosition + i * 8, bytes[i], 8);
    }
  }
  const uint32_t tail = count & 7;
  if (tail != 0) {
    Store_Value(writePosition + wholeBytes * 8, bytes[wholeBytes], tail);
  }
  writePosition += count;
  return count;
}

// Checks that count bits are unread. When they are not, the stream is
// emptied and the error raised: nothing after a short read can be trusted.
bool Bit_Stream::Take_Bits(const uint32_t count) {
  if (count <= Unread_Bit_Count()) {
    return true;
  }
  readPosition = 0;
  writePosition = 0;
  error = true;
  return false;
}

uint32_t Bit_Stream::Read_Value(const uint32_t count) {
  if (count == 0 || !Take_Bits(count)) {
    return 0;
  }
  const uint32_t value = Peek_Value(readPosition, count);
  readPosition += count;
  if (readPosition == writePosition) {
    readPosition = 0;
    writePosition = 0;
  }
  return value;
}

bool Bit_Stream::Read_Bit() { return Read_Value(1) != 0; }

uint32_t Bit_Stream::Read_Bits(void *destination, const uint32_t count) {
  uint8_t *bytes = static_cast<uint8_t *>(destination);
  const uint32_t wholeBytes = count / 8;
  const uint32_t tail = count & 7;
  const uint8_t tailMask = static_cast<uint8_t>(Low_Bits(tail));
  if (count == 0) {
    return 0;
  }
  if (!Take_Bits(count)) {
    std::memset(bytes, 0, wholeBytes);
    if (tail != 0) {
      bytes[wholeBytes] = static_cast<uint8_t>(bytes[wholeBytes] & ~tailMask);
    }
    return 0;
  }
  if ((readPosition & 7) == 0) {
    if (wholeBytes != 0) {
      std::memcpy(bytes, &data[readPosition >> 3], wholeBytes);
    }
  } else {
    for (uint32_t i = 0; i < wholeBytes; ++i) {
      bytes[i] = static_cast<uint8_t>(Peek_Value(readPosition + i * 8, 8));
    }
  }
  if (tail != 0) {
    const uint8_t bits = static_cast<uint8_t>(Peek_Value(readPosition + wholeBytes * 8, tail));
    bytes[wholeBytes] = static_cast<uint8_t>((bytes[wholeBytes] & ~tailMask) | bits);
  }
  readPosition += count;
  if (readPosition == writePosition) {
    readPosition = 0;
    writePosition = 0;
  }
  return count;
}

uint32_t Bit_Stream::Ranged_Bit_Count(const int32_t lo, const int32_t hi) {
  return static_cast<uint32_t>(std::bit_width(static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo)));
}

void Bit_Stream::Write_Ranged(const int32_t value, const int32_t lo, const int32_t hi) {
  Write_Value(static_cast<uint32_t>(value) - static_cast<uint32_t>(lo), Ranged_Bit_Count(lo, hi));
}

int32_t Bit_Stream::Read_Ranged(const int32_t lo, const int32_t hi) {
  const uint32_t count = Ranged_Bit_Count(lo, hi);
  if (count == 0) {
    return lo;
  }
  return static_cast<int32_t>(static_cast<uint32_t>(lo) + Read_Value(count));
}

void Bit_Stream::Append(const Bit_Stream &other) {
  const uint32_t count = other.Unread_Bit_Count();
  const uint32_t from = other.readPosition;
  if (count == 0 || !Reserve_Bits(count)) {
    return;
  }
  for (uint32_t done = 0; done < count; done += 32) {
    const uint32_t chunk = std::min<uint32_t>(32, count - done);
    Store_Value(writePosition + done, other.Peek_Value(from + done, chunk), chunk);
  }
  writePosition += count;
}

uint32_t Bit_Stream::Byte_Length() const { return (Unread_Bit_Count() + 7) / 8; }

// Copies the unread bits down to bit 0 in increasing order; a chunk's
// destination always ends before the next chunk's source begins.
void Bit_Stream::Move_Content_To_Start() {
  const uint32_t count = Unread_Bit_Count();
  for (uint32_t done = 0; done < count; done += 32) {
    const uint32_t chunk = std::min<uint32_t>(32, count - done);
    Store_Value(done, Peek_Value(readPosition + done, chunk), chunk);
  }
  writePosition = count;
  readPosition = 0;
}

const uint8_t *Bit_Stream::Aligned_Data() {
  if (Is_Empty()) {
    return nullptr;
  }
  if ((readPosition & 7) != 0) {
    Move_Content_To_Start();
  }
  return &data[readPosition >> 3];
}

void Bit_Stream::Align_And_Pad() {
  Aligned_Data();
  const uint32_t partial = writePosition & 7;
  if (!Is_Empty() && partial != 0) {
    Write_Value(0, 8 - partial);
  }
}

void Bit_Stream::Clear() {
  readPosition = 0;
  writePosition = 0;
  error = false;
}
