#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Reads the PNG files the game writes (one IDAT of stored deflate blocks,
// 8-bit RGB rows with filter 0) into 0xRRGGBB pixels; false for anything
// else, or a file cut short.
inline bool Read_Stored_Png(const std::string &path, uint32_t &width, uint32_t &height,
                            std::vector<uint32_t> &pixels) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto u32 = [&bytes](size_t at) {
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
           uint32_t{bytes[at + 3]};
  };
  std::vector<uint8_t> stream;
  width = height = 0;
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const uint32_t length = u32(at);
    const std::string type(bytes.begin() + static_cast<ptrdiff_t>(at + 4), bytes.begin() + static_cast<ptrdiff_t>(at + 8));
    if (uint64_t{at} + 12 + length > bytes.size()) {
      return false;
    }
    if (type == "IHDR" && length >= 8) {
      width = u32(at + 8);
      height = u32(at + 12);
    } else if (type == "IDAT") {
      stream.insert(stream.end(), bytes.begin() + static_cast<ptrdiff_t>(at + 8),
                    bytes.begin() + static_cast<ptrdiff_t>(at + 8 + length));
    }
    at += 12 + size_t{length};
  }
  std::vector<uint8_t> raw;
  for (size_t at = 2; at + 5 <= stream.size();) {
    const bool last = (stream[at] & 1) != 0;
    const size_t length = stream[at + 1] | (size_t{stream[at + 2]} << 8);
    if (at + 5 + length > stream.size()) {
      return false;
    }
    raw.insert(raw.end(), stream.begin() + static_cast<ptrdiff_t>(at + 5),
               stream.begin() + static_cast<ptrdiff_t>(at + 5 + length));
    at += 5 + length;
    if (last) {
      break;
    }
  }
  const size_t rowBytes = size_t{width} * 3 + 1;
  if (width == 0 || height == 0 || raw.size() < rowBytes * height) {
    return false;
  }
  pixels.clear();
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t *row = raw.data() + rowBytes * y;
    if (row[0] != 0) {
      return false;
    }
    for (uint32_t x = 0; x < width; ++x) {
      pixels.push_back((uint32_t{row[1 + x * 3]} << 16) | (uint32_t{row[2 + x * 3]} << 8) | row[3 + x * 3]);
    }
  }
  return true;
}

// The pixels of the rectangle [left, right) x [top, bottom) of a 640 x 480
// screenshot (0xRRGGBB) for which the test holds; -1 when the file is no
// such picture.
template <typename Pixel_Test>
int64_t Count_Screen_Pixels(const std::string &path, const uint32_t left, const uint32_t top, const uint32_t right,
                            const uint32_t bottom, const Pixel_Test &test) {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
  if (!Read_Stored_Png(path, width, height, pixels) || width != 640 || height != 480 || right > width ||
      bottom > height) {
    return -1;
  }
  int64_t count = 0;
  for (uint32_t y = top; y < bottom; ++y) {
    for (uint32_t x = left; x < right; ++x) {
      count += test(pixels[y * width + x]) ? 1 : 0;
    }
  }
  return count;
}

// The script windows' frames are dark blue: blue stronger than red and green
// at that pixel of a stored screenshot.
inline bool Blue_At(const std::string &path, const uint32_t x, const uint32_t y) {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
  if (!Read_Stored_Png(path, width, height, pixels) || y * width + x >= pixels.size()) {
    return false;
  }
  const uint32_t pixel = pixels[y * width + x];
  return (pixel & 0xFF) > ((pixel >> 8) & 0xFF) && (pixel & 0xFF) > ((pixel >> 16) & 0xFF);
}
