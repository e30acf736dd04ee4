/*
 * Builds a complete PNG in memory and optionally saves it. Write turns the bitmap into filtered
 * RGB rows, wraps those in a zlib stream of stored blocks, and emits the header, data and end
 * chunks in that order through Put_Chunk, which adds length and check. Save calls Write first and
 * opens the file only once the bytes exist.
 */
#include "v/Structures/Png_File.h"

#include "v/Structures/Bitmap.h"

#include <array>
#include <fstream>
#include <span>

namespace {

constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t COLOUR_TYPE_RGB = 2;
// A stored deflate block holds at most this many bytes.
constexpr size_t STORED_BLOCK_MAX = 65535;

// Entry n is the remainder of the single byte n after eight shift steps, which lets Crc32 take a
// whole byte per lookup.
std::array<uint32_t, 256> Make_Crc_Table() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) {
      c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    table[n] = c;
  }
  return table;
}

// The chunk check: the reflected CRC-32 of the chunk type and data.
uint32_t Crc32(const std::span<const uint8_t> bytes) {
  static const std::array<uint32_t, 256> table = Make_Crc_Table();
  uint32_t c = 0xFFFFFFFFu;
  for (const uint8_t b : bytes) {
    c = table[(c ^ b) & 0xFFu] ^ (c >> 8);
  }
  return c ^ 0xFFFFFFFFu;
}

// The checksum that ends a zlib stream. Sum a starts at 1, so no bytes give 1, and a single byte 5
// gives a = 6 and b = 6, or 0x00060006. Reducing at each step keeps both sums within 16 bits.
uint32_t Adler32(const std::span<const uint8_t> bytes) {
  constexpr uint32_t MOD = 65521;
  uint32_t a = 1;
  uint32_t b = 0;
  for (const uint8_t byte : bytes) {
    a = (a + byte) % MOD;
    b = (b + a) % MOD;
  }
  return b << 16 | a;
}

// PNG integers and the zlib checksum are stored most significant byte first.
void Put_U32_Big(std::vector<uint8_t> &out, const uint32_t value) {
  out.insert(out.end(), {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                         static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
}

// The length counts the data alone, while the check covers type and data.
void Put_Chunk(std::vector<uint8_t> &out, const char type[4], const std::span<const uint8_t> data) {
  Put_U32_Big(out, static_cast<uint32_t>(data.size()));
  // An index rather than an iterator, since the inserts below may reallocate out.
  const size_t typeStart = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put_U32_Big(out, Crc32(std::span<const uint8_t>(out).subspan(typeStart)));
}

// Each row starts with filter type 0 (none), then red, green, blue.
std::vector<uint8_t> Filtered_Rows(const Bitmap &bitmap) {
  const uint32_t width = bitmap.Get_Width();
  const std::span<const uint8_t> pixels = bitmap.Get_Pixels();
  std::vector<uint8_t> rows;
  // Three bytes a pixel plus the filter byte of each row: a 2 by 2 image takes 14 bytes.
  rows.reserve(size_t{bitmap.Get_Height()} * (size_t{width} * 3 + 1));
  for (uint32_t y = 0; y < bitmap.Get_Height(); ++y) {
    rows.push_back(0);
    const size_t rowStart = size_t{y} * width * 4;
    for (uint32_t x = 0; x < width; ++x) {
      // Stored alpha, red, green, blue.
      const size_t i = rowStart + size_t{x} * 4;
      rows.insert(rows.end(), {pixels[i + 1], pixels[i + 2], pixels[i + 3]});
    }
  }
  return rows;
}

// A zlib stream of stored deflate blocks.
std::vector<uint8_t> Stored_Zlib_Stream(const std::span<const uint8_t> raw) {
  std::vector<uint8_t> out = {0x78, 0x01};
  size_t offset = 0;
  // The body runs at least once, so empty input still yields a final block. 70000 bytes make a
  // block of 65535 and a last one of 4465.
  do {
    const size_t length = std::min(STORED_BLOCK_MAX, raw.size() - offset);
    const bool last = offset + length == raw.size();
    const uint16_t len = static_cast<uint16_t>(length);
    const uint16_t nlen = static_cast<uint16_t>(~len);
    // Bit 0 of the first byte marks the last block and the zero type bits mean stored. The length
    // and its complement follow, low byte first, unlike the big-endian fields elsewhere in the
    // file.
    out.insert(out.end(), {static_cast<uint8_t>(last ? 1 : 0), static_cast<uint8_t>(len), static_cast<uint8_t>(len >> 8),
                           static_cast<uint8_t>(nlen), static_cast<uint8_t>(nlen >> 8)});
    out.insert(out.end(), raw.begin() + static_cast<ptrdiff_t>(offset),
               raw.begin() + static_cast<ptrdiff_t>(offset + length));
    offset += length;
  } while (offset < raw.size());
  // The checksum covers the raw bytes, not the block headers.
  Put_U32_Big(out, Adler32(raw));
  return out;
}

}  // namespace

bool Png_File::Write(const Bitmap &bitmap, std::vector<uint8_t> &out) {
  const uint32_t type = bitmap.Get_Format().type;
  const uint32_t width = bitmap.Get_Width();
  const uint32_t height = bitmap.Get_Height();
  // Everything is checked before the first append, which keeps out unchanged on refusal. Widening
  // to size_t keeps the product from wrapping at 32 bits.
  if ((type != Pixel_format::RGB && type != Pixel_format::ARGB) || width == 0 || height == 0 ||
      bitmap.Get_Pixels().size() < size_t{width} * height * 4) {
    return false;
  }
  out.insert(out.end(), SIGNATURE, SIGNATURE + sizeof SIGNATURE);
  std::vector<uint8_t> header;
  Put_U32_Big(header, width);
  Put_U32_Big(header, height);
  // 8 bits per channel, RGB, deflate, adaptive filtering, no interlace.
  header.insert(header.end(), {8, COLOUR_TYPE_RGB, 0, 0, 0});
  Put_Chunk(out, "IHDR", header);
  Put_Chunk(out, "IDAT", Stored_Zlib_Stream(Filtered_Rows(bitmap)));
  Put_Chunk(out, "IEND", {});
  return true;
}

bool Png_File::Save(const Bitmap &bitmap, const std::string &path) {
  std::vector<uint8_t> bytes;
  // A refused bitmap returns before the file is opened, so an existing file is not truncated.
  if (!Write(bitmap, bytes)) {
    return false;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a late write error shows in the state tested next; a failed
  // open shows there too.
  file.close();
  return static_cast<bool>(file);
}
