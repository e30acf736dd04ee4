#pragma once

#include <cstdint>

// LZRW3, the public-domain LZ77 coder of 1991, byte for byte.
//
// Compressed form: a flag byte (0 compressed, 1 copied as is), three zero
// bytes, then either the source bytes as they are or groups of a 16-bit
// little-endian control word and up to 16 items. Control bit i describes item
// i: 0 a literal byte, 1 a two-byte copy item b0 b1 that copies (b0 & 15) + 3
// bytes from the text that table entry ((b0 >> 4) * 256 + b1) points at. The
// table of 4096 earlier positions, keyed by a hash of three bytes, is rebuilt
// identically on both sides, so it never travels.

const uint32_t LZRW3_ACTION_IDENTITY = 0;
const uint32_t LZRW3_ACTION_COMPRESS = 1;
const uint32_t LZRW3_ACTION_DECOMPRESS = 2;

// Work memory: 4096 four-byte table entries and slack to align them.
const uint32_t LZRW3_WORK_MEMORY = 16400;

// Compression may run this far past the source length before it notices that
// the data does not compress and stores it as is; the destination must be at
// least the source length plus this.
const uint32_t LZRW3_COMPRESS_OVERRUN = 32;

struct Lzrw3_Identity {
  uint32_t identifier;  // "LZR3" in ASCII, most significant byte first
  uint32_t memory;      // bytes of work memory the caller allocates
};

// What the entry point reports: for action 0 the coder's identity, for
// actions 1 and 2 the length written to the destination.
struct Lzrw3_Out {
  uint32_t length;
  const Lzrw3_Identity *identity;
};

// The single entry point. Action 0 fills out.identity. Action 1 compresses
// source into destination, which must hold sourceLength +
// LZRW3_COMPRESS_OVERRUN bytes. Action 2 is Lzrw3_Decompress. Any other action
// does nothing. False (length 0) when an action fails or is unknown.
// workMemory is the caller's block of LZRW3_WORK_MEMORY bytes, any alignment.
bool Lzrw3_Compress(uint32_t action, void *workMemory, const uint8_t *source, uint32_t sourceLength,
                    uint8_t *destination, uint32_t destinationCapacity, Lzrw3_Out &out);

// Decodes source into destination. Never reads or writes outside either
// buffer: a stream that is corrupt, truncated, or would decode to more than
// destinationCapacity bytes gives false and a length of 0.
bool Lzrw3_Decompress(void *workMemory, const uint8_t *source, uint32_t sourceLength, uint8_t *destination,
                      uint32_t destinationCapacity, uint32_t &destinationLength);
