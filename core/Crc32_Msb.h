#pragma once

#include <cstddef>
#include <cstdint>

// CRC-32 with polynomial 0x04C11DB7 taken most significant bit first, start
// 0xFFFFFFFF, no reflection, final complement. Pack directories store it
// for every blob; equal contents are recognised by it before comparing bytes.
uint32_t Crc32_Msb(const void *bytes, uint32_t length);

// The forms behind Crc32_Msb, chosen once at start-up from what the
// processor offers. Every form takes the running register (0xFFFFFFFF before
// the first byte) and gives it back after length bytes, without the final
// complement, so that all of them agree to the bit on any length and at any
// alignment.
using Crc32_Msb_Update = uint32_t (*)(uint32_t state, const uint8_t *bytes, size_t length);

struct Crc32_Msb_Forms {
  // A byte at a time: the reference the others are checked against.
  Crc32_Msb_Update bytewise;
  // Sixteen bytes at a time through sixteen tables.
  Crc32_Msb_Update sliced;
  // Carry-less multiplication folding 64 bytes at a time; null when the
  // processor has no such instruction.
  Crc32_Msb_Update carryless;
  // The fastest of the above, used by Crc32_Msb.
  Crc32_Msb_Update selected;
};

const Crc32_Msb_Forms &Get_Crc32_Msb_Forms();

// The sliced form, which the carry-less form finishes with.
uint32_t Crc32_Msb_Update_Sliced(uint32_t state, const uint8_t *bytes, size_t length);
// Null when the processor cannot run the carry-less form.
Crc32_Msb_Update Crc32_Msb_Carryless_Form();
