#pragma once

#include <cstdint>
#include <vector>

// The form in which new contents are written into a pack.
struct Pack_Stored_Form {
  uint32_t method = 0;
  std::vector<uint8_t> bytes;
};

// Tries LZRW3 once and keeps it only when it saves enough to be worth the
// decoding; otherwise the contents are stored as they are. size must be > 0.
Pack_Stored_Form Pack_Compress_For_Store(const uint8_t *bytes, uint32_t size);

// Whether a compressed length (its 4-byte header included) is worth keeping
// for contents of size bytes: at most nine tenths of the size, and, from 512
// bytes up, at least 512 bytes smaller.
bool Pack_Accepts_Compression(uint32_t size, uint32_t compressedLength);
