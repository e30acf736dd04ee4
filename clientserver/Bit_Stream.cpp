#include "clientserver/Bit_Stream.h"

#include "core/Diagnostic_Trace.h"

#include <algorithm>

namespace {

// The smallest buffer a full stream grows to, so that a stream made for
// zero bytes still grows.
constexpr uint32_t MIN_GROWN_BYTES = 8;

}  // namespace

Bit_Stream::Bit_Stream(const uint32_t bytes) : error(bytes > MAX_BYTES) {
  const uint32_t kept = error ? 0 : bytes;
  data.resize(size_t{kept} + WORD_BYTES);
  capacityBits = kept * 8;
}

// Doubles the buffer until count more bits fit, which with nothing read is
// the same doubling as growing bit by bit. False, with the error raised, when
// the stream would outgrow MAX_BYTES.
bool Bit_Stream::Reserve_Bits(const uint32_t count) {
  const uint64_t neededBits = uint64_t{writePosition} + count;
  if (neededBits <= capacityBits) {
    return true;
  }
  if (neededBits > uint64_t{MAX_BYTES} * 8) {
    error = true;
    return false;
  }
  uint64_t bytes = std::max<uint64_t>(capacityBits / 8, MIN_GROWN_BYTES);
  while (bytes * 8 < neededBits) {
    bytes *= 2;
  }
  bytes = std::min<uint64_t>(bytes, MAX_BYTES);
  data.resize(static_cast<size_t>(bytes) + WORD_BYTES);
  capacityBits = static_cast<uint32_t>(bytes * 8);
  return true;
}

// What the inline path leaves: no bits, too many, or a buffer to grow first.
void Bit_Stream::Write_Value_Growing(const uint32_t value, const uint32_t count) {
  if (count > 32) {
    error = true;
    return;
  }
  if (count == 0 || !Reserve_Bits(count)) {
    return;
  }
  Store_Bits(writePosition, value, count);
  writePosition += count;
}

uint32_t Bit_Stream::Write_Bits(const void *source, const uint32_t count) {
  if (count == 0 || !Reserve_Bits(count)) {
    return 0;
  }
  const uint8_t *bytes = static_cast<const uint8_t *>(source);
  if (count <= WORD_BITS) {
    // A message type, a short field or a name: one value.
    uint64_t value = 0;
    for (uint32_t i = 0; i < (count + 7) / 8; ++i) {
      value |= uint64_t{bytes[i]} << (8 * i);
    }
    Store_Bits(writePosition, value, count);
    writePosition += count;
    return count;
  }
  const uint32_t wholeBytes = count / 8;
  const uint32_t tail = count & 7;
  if ((writePosition & 7) == 0) {
    std::memcpy(&data[writePosition >> 3], bytes, wholeBytes);
  } else {
    for (uint32_t done = 0; done < wholeBytes * 8; done += WORD_BITS) {
      const uint32_t chunk = std::min(WORD_BITS, wholeBytes * 8 - done);
      uint64_t value = 0;
      for (uint32_t i = 0; i < chunk / 8; ++i) {
        value |= uint64_t{bytes[done / 8 + i]} << (8 * i);
      }
      Store_Bits(writePosition + done, value, chunk);
    }
  }
  if (tail != 0) {
    Store_Bits(writePosition + wholeBytes * 8, bytes[wholeBytes], tail);
  }
  writePosition += count;
  return count;
}

void Bit_Stream::Refuse_Ranged_Write(const int32_t value, const int32_t lo, const int32_t hi) {
  Diagnostic_Trace("Bit stream: %d written where only %d to %d may go; nothing written\n", value, lo, hi);
  error = true;
}

// Nothing after a value that cannot be read can be trusted: the rest of the
// stream is dropped, so every later read gives zeros.
void Bit_Stream::Refuse_Read() {
  readPosition = 0;
  writePosition = 0;
  error = true;
}

// Checks that count bits are unread. When they are not, the read is refused.
bool Bit_Stream::Take_Bits(const uint32_t count) {
  if (count <= Unread_Bit_Count()) {
    return true;
  }
  Refuse_Read();
  return false;
}

// What the inline path leaves: no bits, too many, or fewer unread than asked.
uint32_t Bit_Stream::Read_Value_Short(const uint32_t count) {
  if (count > 32) {
    Refuse_Read();
    return 0;
  }
  if (count == 0 || !Take_Bits(count)) {
    return 0;
  }
  const uint32_t value = static_cast<uint32_t>(Peek_Bits(readPosition, count));
  Advance_Read(count);
  return value;
}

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
  if (count <= WORD_BITS) {
    // A message type, a short field or a name: one value.
    const uint64_t value = Peek_Bits(readPosition, wholeBytes * 8);
    for (uint32_t i = 0; i < wholeBytes; ++i) {
      bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
  } else if ((readPosition & 7) == 0) {
    std::memcpy(bytes, &data[readPosition >> 3], wholeBytes);
  } else {
    for (uint32_t done = 0; done < wholeBytes * 8; done += WORD_BITS) {
      const uint32_t chunk = std::min(WORD_BITS, wholeBytes * 8 - done);
      const uint64_t value = Peek_Bits(readPosition + done, chunk);
      for (uint32_t i = 0; i < chunk / 8; ++i) {
        bytes[done / 8 + i] = static_cast<uint8_t>(value >> (8 * i));
      }
    }
  }
  if (tail != 0) {
    const uint8_t bits = static_cast<uint8_t>(Peek_Bits(readPosition + wholeBytes * 8, tail));
    bytes[wholeBytes] = static_cast<uint8_t>((bytes[wholeBytes] & ~tailMask) | bits);
  }
  Advance_Read(count);
  return count;
}

void Bit_Stream::Append(const Bit_Stream &other) {
  const uint32_t count = other.Unread_Bit_Count();
  const uint32_t from = other.readPosition;
  if (count == 0 || !Reserve_Bits(count)) {
    return;
  }
  for (uint32_t done = 0; done < count; done += WORD_BITS) {
    const uint32_t chunk = std::min(WORD_BITS, count - done);
    Store_Bits(writePosition + done, other.Peek_Bits(from + done, chunk), chunk);
  }
  writePosition += count;
}

uint32_t Bit_Stream::Byte_Length() const { return (Unread_Bit_Count() + 7) / 8; }

// Copies the unread bits down to bit 0 in increasing order; a chunk's
// destination always ends before the next chunk's source begins.
void Bit_Stream::Move_Content_To_Start() {
  const uint32_t count = Unread_Bit_Count();
  for (uint32_t done = 0; done < count; done += WORD_BITS) {
    const uint32_t chunk = std::min(WORD_BITS, count - done);
    Store_Bits(done, Peek_Bits(readPosition + done, chunk), chunk);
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
