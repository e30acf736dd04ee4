#include "core/Lzrw3.h"

#include <cstring>

namespace {

const uint32_t HEADER_BYTES = 4;
const uint8_t FLAG_COMPRESSED = 0;
const uint8_t FLAG_COPIED = 1;

const uint32_t TABLE_LENGTH = 4096;
const uint32_t GROUP_ITEMS = 16;
const uint32_t MIN_COPY = 3;
const uint32_t MAX_COPY = 18;
// Source bytes one group can cover: below this the end is tested after every item.
const uint32_t MAX_RAW_GROUP = GROUP_ITEMS * MAX_COPY;

// An entry not yet set points at this text, so both sides start from the
// same table without any input.
const uint8_t START_TEXT[MAX_COPY] = {'1', '2', '3', '4', '5', '6', '7', '8', '9',
                                      '0', '1', '2', '3', '4', '5', '6', '7', '8'};
const uint32_t AT_START_TEXT = 0xFFFFFFFF;

const Lzrw3_Identity IDENTITY = {0x4C5A5233, LZRW3_WORK_MEMORY};

uint32_t Hash(const uint8_t *bytes) {
  const uint32_t key = (static_cast<uint32_t>(bytes[0]) << 8) ^ (static_cast<uint32_t>(bytes[1]) << 4) ^ bytes[2];
  return ((40543u * key) >> 4) & (TABLE_LENGTH - 1);
}

uint32_t *Table_In(void *workMemory) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(workMemory);
  return reinterpret_cast<uint32_t *>((address + 3) & ~static_cast<uintptr_t>(3));
}

// The table of earlier positions in text and the literals whose entries
// wait for the bytes after them. Compressor and decompressor drive it with
// the same items, so both hold the same table at every item.
class History {
 public:
  History(uint32_t *table, const uint8_t *base) : entries(table), text(base), pending{0, 0}, pendingCount(0) {
    for (uint32_t i = 0; i < TABLE_LENGTH; ++i) {
      entries[i] = AT_START_TEXT;
    }
  }

  const uint8_t *Text_At(const uint32_t index) const {
    const uint32_t position = entries[index];
    return position == AT_START_TEXT ? START_TEXT : text + position;
  }

  // The oldest pending literal's three bytes are known once two more follow.
  void After_Literal(const uint32_t position) {
    if (pendingCount < 2) {
      pending[pendingCount++] = position;
      return;
    }
    Enter(pending[0]);
    pending[0] = pending[1];
    pending[1] = position;
  }

  // A copy is at least three bytes, so every pending literal is complete.
  void After_Copy(const uint32_t index, const uint32_t position) {
    for (uint32_t i = 0; i < pendingCount; ++i) {
      Enter(pending[i]);
    }
    pendingCount = 0;
    entries[index] = position;
  }

 private:
  void Enter(const uint32_t position) { entries[Hash(text + position)] = position; }

  uint32_t *entries;
  const uint8_t *text;
  uint32_t pending[2];
  uint32_t pendingCount;
};

void Write_Header(uint8_t *destination, const uint8_t flag) {
  destination[0] = flag;
  destination[1] = 0;
  destination[2] = 0;
  destination[3] = 0;
}

void Write_Control(uint8_t *slot, const uint32_t control) {
  slot[0] = static_cast<uint8_t>(control);
  slot[1] = static_cast<uint8_t>(control >> 8);
}

uint32_t Store_Copied(const uint8_t *source, const uint32_t sourceLength, uint8_t *destination) {
  Write_Header(destination, FLAG_COPIED);
  if (sourceLength > 0) {
    std::memcpy(destination + HEADER_BYTES, source, sourceLength);
  }
  return sourceLength + HEADER_BYTES;
}

// Length of the match at position (0 when the first three bytes differ).
uint32_t Match_Length(const uint8_t *candidate, const uint8_t *position) {
  if (candidate[0] != position[0] || candidate[1] != position[1] || candidate[2] != position[2]) {
    return 0;
  }
  uint32_t length = MIN_COPY;
  while (length < MAX_COPY && candidate[length] == position[length]) {
    ++length;
  }
  return length;
}

// The destination holds sourceLength + LZRW3_COMPRESS_OVERRUN bytes: the
// output is tested against sourceLength only before each group (before each
// item near the end), and a group adds at most 32 bytes.
uint32_t Compress(uint32_t *entries, const uint8_t *source, const uint32_t sourceLength, uint8_t *destination) {
  History history(entries, source);
  Write_Header(destination, FLAG_COMPRESSED);
  uint32_t out = HEADER_BYTES;
  uint32_t controlSlot = out;
  out += 2;
  uint32_t control = 0;
  uint32_t items = 0;
  uint32_t in = 0;
  while (in != sourceLength) {
    if (out > sourceLength) {
      return Store_Copied(source, sourceLength, destination);
    }
    const uint32_t unroll = sourceLength - in < MAX_RAW_GROUP ? 1 : GROUP_ITEMS;
    for (uint32_t item = 0; item < unroll; ++item) {
      // Near the end there is no room for a longest copy, so no search.
      uint32_t length = 0;
      uint32_t index = 0;
      if (sourceLength - in >= MAX_COPY) {
        index = Hash(source + in);
        length = Match_Length(history.Text_At(index), source + in);
      }
      if (length > 0) {
        destination[out++] = static_cast<uint8_t>(((index >> 8) << 4) | (length - MIN_COPY));
        destination[out++] = static_cast<uint8_t>(index);
        control |= 1u << items;
        history.After_Copy(index, in);
        in += length;
      } else {
        destination[out++] = source[in];
        history.After_Literal(in);
        ++in;
      }
      ++items;
    }
    if (items == GROUP_ITEMS) {
      Write_Control(destination + controlSlot, control);
      controlSlot = out;
      out += 2;
      control = 0;
      items = 0;
    }
  }
  if (items == 0) {
    return out - 2;
  }
  Write_Control(destination + controlSlot, control | (0xFFFFu << items));
  return out;
}

bool Decompress_Groups(uint32_t *entries, const uint8_t *source, const uint32_t sourceLength, uint8_t *destination,
                       const uint32_t destinationCapacity, uint32_t &destinationLength) {
  History history(entries, destination);
  uint32_t in = HEADER_BYTES;
  uint32_t out = 0;
  uint32_t control = 0;
  uint32_t bitsLeft = 0;
  while (in != sourceLength) {
    if (bitsLeft == 0) {
      // A control word is always followed by at least one item.
      if (sourceLength - in < 3) {
        return false;
      }
      control = source[in] | (static_cast<uint32_t>(source[in + 1]) << 8);
      in += 2;
      bitsLeft = GROUP_ITEMS;
    }
    if ((control & 1) != 0) {
      if (sourceLength - in < 2) {
        return false;
      }
      const uint32_t index = ((static_cast<uint32_t>(source[in]) >> 4) << 8) | source[in + 1];
      const uint32_t length = (source[in] & 15u) + MIN_COPY;
      in += 2;
      if (destinationCapacity - out < length) {
        return false;
      }
      // Byte by byte: the text copied from may run into the text being written.
      const uint8_t *from = history.Text_At(index);
      for (uint32_t i = 0; i < length; ++i) {
        destination[out + i] = from[i];
      }
      history.After_Copy(index, out);
      out += length;
    } else {
      if (out == destinationCapacity) {
        return false;
      }
      destination[out] = source[in++];
      history.After_Literal(out);
      ++out;
    }
    control >>= 1;
    --bitsLeft;
  }
  destinationLength = out;
  return true;
}

}  // namespace

bool Lzrw3_Compress(const uint32_t action, void *workMemory, const uint8_t *source, const uint32_t sourceLength,
                    uint8_t *destination, const uint32_t destinationCapacity, Lzrw3_Out &out) {
  out.length = 0;
  out.identity = nullptr;
  if (action == LZRW3_ACTION_IDENTITY) {
    out.identity = &IDENTITY;
    return true;
  }
  if (action == LZRW3_ACTION_DECOMPRESS) {
    return Lzrw3_Decompress(workMemory, source, sourceLength, destination, destinationCapacity, out.length);
  }
  if (action != LZRW3_ACTION_COMPRESS) {
    return false;
  }
  const uint64_t needed = static_cast<uint64_t>(sourceLength) + LZRW3_COMPRESS_OVERRUN;
  if (workMemory == nullptr || destination == nullptr || (source == nullptr && sourceLength > 0) ||
      destinationCapacity < needed) {
    return false;
  }
  out.length = Compress(Table_In(workMemory), source, sourceLength, destination);
  return true;
}

bool Lzrw3_Decompress(void *workMemory, const uint8_t *source, const uint32_t sourceLength, uint8_t *destination,
                      const uint32_t destinationCapacity, uint32_t &destinationLength) {
  destinationLength = 0;
  if (workMemory == nullptr || source == nullptr || sourceLength < HEADER_BYTES ||
      (destination == nullptr && destinationCapacity > 0)) {
    return false;
  }
  if (source[0] == FLAG_COPIED) {
    const uint32_t length = sourceLength - HEADER_BYTES;
    if (length > destinationCapacity) {
      return false;
    }
    if (length > 0) {
      std::memcpy(destination, source + HEADER_BYTES, length);
    }
    destinationLength = length;
    return true;
  }
  if (source[0] != FLAG_COMPRESSED) {
    return false;
  }
  uint32_t length = 0;
  if (!Decompress_Groups(Table_In(workMemory), source, sourceLength, destination, destinationCapacity, length)) {
    return false;
  }
  destinationLength = length;
  return true;
}
