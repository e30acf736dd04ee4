/*
 * Builds a complete AVI in memory and writes it to disk in one go. The chunk sizes are worked out
 * from the arguments before their contents are appended, except for the outer RIFF size, which is
 * patched in at the end. Header lists come first, then the frames, then an index pointing back at
 * them.
 */
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

// A raw-video AVI written field by field: 24-bit frames of width x height,
// each a solid grey, a stream of rate / scale frames a second, with its
// index.
inline void Write_Raw_Avi(const std::string &path, const uint32_t width, const uint32_t height, const uint32_t frames,
                          const uint32_t scale, const uint32_t rate) {
  std::string bytes;
  // Low byte first, as RIFF wants on any host: 0x10 becomes 10 00 00 00.
  const auto u32 = [&bytes](const uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) {
      bytes.push_back(static_cast<char>(v >> shift));
    }
  };
  const auto u16 = [&bytes](const uint32_t v) {
    bytes.push_back(static_cast<char>(v));
    bytes.push_back(static_cast<char>(v >> 8));
  };
  // Rows get no padding, so width should be a multiple of four to match the row alignment of a
  // DIB.
  const uint32_t frameBytes = width * height * 3;
  bytes += "RIFF";
  u32(0);
  bytes += "AVI LIST";
  // Counts everything up to the movi list, 192 bytes; a field added below must be added here too.
  u32(4 + 8 + 56 + 12 + 8 + 56 + 8 + 40);
  bytes += "hdrlavih";
  u32(56);
  for (const uint32_t v : {0xFFFFFFFFu, 0u, 0u, 0x10u, frames, 0u, 1u, frameBytes, width, height, 0u, 0u, 0u, 0u}) {
    u32(v);
  }
  bytes += "LIST";
  u32(4 + 8 + 56 + 8 + 40);
  bytes += "strlstrh";
  u32(56);
  bytes += "vidsDIB ";
  u32(0);
  u16(0);
  u16(0);
  for (const uint32_t v : {0u, scale, rate, 0u, frames, frameBytes, 0xFFFFFFFFu, 0u}) {
    u32(v);
  }
  for (const uint32_t v : {0u, 0u, width, height}) {
    u16(v);
  }
  bytes += "strf";
  u32(40);
  for (const uint32_t v : {40u, width, height}) {
    u32(v);
  }
  u16(1);
  u16(24);
  for (const uint32_t v : {0u, frameBytes, 0u, 0u, 0u, 0u}) {
    u32(v);
  }
  bytes += "LIST";
  u32(4 + frames * (8 + frameBytes));
  bytes += "movi";
  for (uint32_t frame = 0; frame < frames; ++frame) {
    bytes += "00db";
    u32(frameBytes);
    // Frames 0, 1 and 2 have bytes 0, 40 and 80; the value wraps from frame 7, where 280 becomes
    // 24.
    bytes.append(frameBytes, static_cast<char>(40 * frame));
  }
  bytes += "idx1";
  u32(16 * frames);
  for (uint32_t frame = 0; frame < frames; ++frame) {
    bytes += "00db";
    u32(0x10);
    // Offsets count from the movi tag, so the first frame is at 4.
    u32(4 + frame * (8 + frameBytes));
    u32(frameBytes);
  }
  const auto riff = static_cast<uint32_t>(bytes.size() - 8);
  for (int i = 0; i < 4; ++i) {
    bytes[4 + i] = static_cast<char>(riff >> (8 * i));
  }
  std::ofstream(path, std::ios::binary) << bytes;
}
