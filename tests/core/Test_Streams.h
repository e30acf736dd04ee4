/*
 * Builds repeatable test contents and compresses them. The contents depend only on count and seed;
 * each stream function allocates room for output larger than its input, runs the coder, then trims
 * the buffer to the length reported.
 */
#pragma once

#include "core/Lzrw3.h"

#include <bzlib.h>

#include <cstdint>
#include <random>
#include <vector>

// Contents and coded streams for pack tests: bzip2 streams come from the
// real libbz2, LZRW3 containers from the project's coder.

inline std::vector<uint8_t> Random_Bytes(const size_t count, const uint32_t seed) {
  // The output of mt19937 is fixed by the C++ standard, so a seed gives the same bytes everywhere.
  std::mt19937 generator(seed);
  std::vector<uint8_t> bytes(count);
  for (uint8_t &b : bytes) {
    b = static_cast<uint8_t>(generator());
  }
  return bytes;
}

inline std::vector<uint8_t> Compressible_Bytes(const size_t count, const uint32_t seed = 0) {
  static const char line[] = "Quellvane keyword text line\n";
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i) {
    // The 28-character line repeats, without its terminator, and each block of 4096 bytes is
    // shifted by 0, 1 or 2, so neighbouring blocks differ yet still compress.
    bytes[i] = static_cast<uint8_t>(line[(i + seed) % (sizeof line - 1)] + (i / 4096 + seed) % 3);
  }
  return bytes;
}

// Empty when the library refuses.
inline std::vector<uint8_t> Bzip2_Stream(const std::vector<uint8_t> &contents) {
  // Input size plus one percent plus 600 bytes, the room libbz2 asks for: 1000 bytes get 1610.
  unsigned int length = static_cast<unsigned int>(contents.size() + contents.size() / 100 + 600);
  std::vector<uint8_t> out(length);
  const int result = BZ2_bzBuffToBuffCompress(reinterpret_cast<char *>(out.data()), &length,
                                              const_cast<char *>(reinterpret_cast<const char *>(contents.data())),
                                              static_cast<unsigned int>(contents.size()), 9, 0, 0);
  out.resize(result == BZ_OK ? length : 0);
  return out;
}

inline std::vector<uint8_t> Lzrw3_Stream(const std::vector<uint8_t> &contents) {
  std::vector<uint8_t> work(LZRW3_WORK_MEMORY);
  std::vector<uint8_t> out(contents.size() + LZRW3_COMPRESS_OVERRUN + 4);
  Lzrw3_Out result{};
  Lzrw3_Compress(LZRW3_ACTION_COMPRESS, work.data(), contents.data(), static_cast<uint32_t>(contents.size()),
                 out.data(), static_cast<uint32_t>(out.size()), result);
  out.resize(result.length);
  return out;
}
