#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

// Image files written out byte by byte for the loader tests.
namespace bitmap_fixtures {

inline void Put_U16(std::vector<uint8_t> &bytes, const size_t offset, const uint32_t value) {
  bytes[offset] = static_cast<uint8_t>(value);
  bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

inline void Append(std::vector<uint8_t> &bytes, const std::initializer_list<uint8_t> more) {
  bytes.insert(bytes.end(), more);
}

// The 128-byte header of a version 5 run-length image with its window at 0, 0.
inline std::vector<uint8_t> Pcx_Header(const uint32_t width, const uint32_t height, const uint32_t planes,
                                       const uint32_t bytesPerLine) {
  std::vector<uint8_t> bytes(128, 0);
  bytes[0] = 10;
  bytes[1] = 5;
  bytes[2] = 1;
  bytes[3] = 8;
  Put_U16(bytes, 8, width - 1);
  Put_U16(bytes, 10, height - 1);
  bytes[65] = static_cast<uint8_t>(planes);
  Put_U16(bytes, 66, bytesPerLine);
  return bytes;
}

// A marker 12 and 256 entries whose entry i is (i, 255 - i, 2i) unless set.
inline void Append_Pcx_Palette(std::vector<uint8_t> &bytes) {
  bytes.push_back(12);
  for (uint32_t i = 0; i < 256; ++i) {
    Append(bytes, {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 2)});
  }
}

struct Tga_Layout {
  uint8_t imageType = 2;
  uint16_t width = 1;
  uint16_t height = 1;
  uint8_t depth = 24;
  uint8_t descriptor = 0x20;
  uint8_t idLength = 0;
  uint8_t mapType = 0;
  uint16_t mapFirst = 0;
  uint16_t mapLength = 0;
  uint8_t mapDepth = 0;
};

inline std::vector<uint8_t> Tga_Header(const Tga_Layout &layout) {
  std::vector<uint8_t> bytes(18, 0);
  bytes[0] = layout.idLength;
  bytes[1] = layout.mapType;
  bytes[2] = layout.imageType;
  Put_U16(bytes, 3, layout.mapFirst);
  Put_U16(bytes, 5, layout.mapLength);
  bytes[7] = layout.mapDepth;
  Put_U16(bytes, 12, layout.width);
  Put_U16(bytes, 14, layout.height);
  bytes[16] = layout.depth;
  bytes[17] = layout.descriptor;
  return bytes;
}

}  // namespace bitmap_fixtures
