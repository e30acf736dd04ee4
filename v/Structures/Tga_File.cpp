/*
 * Decodes Targa bytes into a Bitmap and encodes one back. Reading runs in a fixed order: header,
 * id field, colour map, a check that the data could fill the image, then allocation. After that a
 * plain or run-length decoder hands pixels in file order to Pixel_Placer, which keeps the running
 * count and turns the file's corner order into top-down, left-to-right. Colour pixels are stored
 * as alpha, red, green, blue, colour-mapped ones as a one-byte index beside a palette.
 */
#include "v/Structures/Tga_File.h"

#include "platform/Byte_Reader.h"
#include "v/Structures/Bitmap.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint32_t TGA_HEADER_BYTES = 18;
constexpr uint32_t COLOUR_MAP_ENTRIES = 256;
constexpr uint8_t ORIGIN_RIGHT = 0x10;
constexpr uint8_t ORIGIN_TOP = 0x20;
constexpr uint8_t RUN_PACKET = 0x80;
// The low seven bits of a packet byte hold the pixel count less one, so 0x7F gives 1 + 127.
constexpr uint32_t LONGEST_PACKET = 128;
constexpr uint8_t TRUE_COLOUR = 2;

void Put_Tga_U16(uint8_t *const p, const uint32_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

bool Is_Supported_Depth(const uint32_t depth) {
  return depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

bool Is_Supported_Type(const uint32_t type) { return (type >= 1 && type <= 3) || (type >= 9 && type <= 11); }

// Rounds up to whole bytes: 15 bits give 22 / 8 = 2.
uint32_t Bytes_Of_Depth(const uint32_t depth) { return (depth + 7) / 8; }

// One pixel or colour-map entry of the given depth as alpha, red, green, blue.
std::array<uint8_t, 4> Decode_Pixel(const uint8_t *const p, const uint32_t depth) {
  switch (depth) {
    case 8:
      return {0, p[0], p[0], p[0]};
    case 15:
    case 16: {
      // Five-bit channels move to the top of their byte, so the brightest is 31 << 3 = 248, not
      // 255. At 16 bits 0xFC00 gives alpha 0x80, red 248, green 0, blue 0; at 15 bits the top bit
      // is ignored.
      const uint32_t word = platform::Byte_Reader(p, 2).Read_U16();
      const uint8_t alpha = depth == 16 && (word & 0x8000) != 0 ? 0x80 : 0;
      return {alpha, static_cast<uint8_t>(((word >> 10) & 31) << 3), static_cast<uint8_t>(((word >> 5) & 31) << 3),
              static_cast<uint8_t>((word & 31) << 3)};
    }
    case 24:
      return {0, p[2], p[1], p[0]};
    default:
      return {p[3], p[2], p[1], p[0]};
  }
}

struct Tga_Header {
  uint32_t idLength;
  uint32_t colourMapType;
  uint32_t imageType;
  uint32_t mapFirst;
  uint32_t mapLength;
  uint32_t mapDepth;
  uint32_t width;
  uint32_t height;
  uint32_t depth;
  uint32_t descriptor;
};

// The caller has checked that the whole header is there.
Tga_Header Parse_Header(const std::span<const uint8_t> bytes) {
  platform::Byte_Reader in(bytes);
  Tga_Header header{};
  // The reads and the skip follow the file's layout and add up to TGA_HEADER_BYTES; leaving one
  // out would shift the fields after it.
  header.idLength = in.Read_U8();
  header.colourMapType = in.Read_U8();
  header.imageType = in.Read_U8();
  header.mapFirst = in.Read_U16();
  header.mapLength = in.Read_U16();
  header.mapDepth = in.Read_U8();
  in.Skip(4);  // the origin, which no loader places by
  header.width = in.Read_U16();
  header.height = in.Read_U16();
  header.depth = in.Read_U8();
  header.descriptor = in.Read_U8();
  return header;
}

// Stores pixels given in file order at their place in a top-down,
// left-to-right buffer.
class Pixel_Placer {
 public:
  // Takes the pixel span once, so it must be made after Bitmap::Allocate.
  Pixel_Placer(Bitmap &bitmap, const Tga_Header &header, const bool palettised)
      : pixels(bitmap.Get_Pixels()),
        width(header.width),
        height(header.height),
        depth(header.depth),
        fromTop((header.descriptor & ORIGIN_TOP) != 0),
        fromRight((header.descriptor & ORIGIN_RIGHT) != 0),
        palettised(palettised) {}

  // Needs Remaining() above 0, or the row would fall outside the image. In a 4 x 3 file with
  // neither origin bit set, the first pixel has fileRow 0, row 3 - 1 - 0 = 2 and pixel 2 * 4 + 0 =
  // 8, the start of the bottom row.
  void Put(const uint8_t *const source) {
    const uint32_t fileRow = count / width;
    const uint32_t fileColumn = count % width;
    const uint32_t row = fromTop ? fileRow : height - 1 - fileRow;
    const uint32_t column = fromRight ? width - 1 - fileColumn : fileColumn;
    const size_t pixel = static_cast<size_t>(row) * width + column;
    ++count;
    if (palettised) {
      pixels[pixel] = source[0];
      return;
    }
    const std::array<uint8_t, 4> argb = Decode_Pixel(source, depth);
    std::copy(argb.begin(), argb.end(), pixels.begin() + static_cast<ptrdiff_t>(pixel * 4));
  }

  uint64_t Remaining() const { return static_cast<uint64_t>(width) * height - count; }

 private:
  const std::span<uint8_t> pixels;
  const uint32_t width;
  const uint32_t height;
  const uint32_t depth;
  const bool fromTop;
  const bool fromRight;
  const bool palettised;
  uint64_t count = 0;
};

bool Decode_Plain(const std::span<const uint8_t> data, const uint32_t pixelBytes, Pixel_Placer &placer) {
  // Checked once for the whole image, so the loop can index without further tests; bytes left over
  // after the last pixel are ignored.
  if (static_cast<uint64_t>(data.size()) / pixelBytes < placer.Remaining()) {
    return false;
  }
  for (size_t position = 0; placer.Remaining() > 0; position += pixelBytes) {
    placer.Put(&data[position]);
  }
  return true;
}

// Packets run on across row ends; one reaching past the image is cut short.
bool Decode_Run_Length(const std::span<const uint8_t> data, const uint32_t pixelBytes, Pixel_Placer &placer) {
  size_t position = 0;
  while (placer.Remaining() > 0) {
    if (position >= data.size()) {
      return false;
    }
    const uint8_t packet = data[position++];
    // 0x83 is a repeat of 4 pixels, 0x02 is 3 separate ones. The cut to Remaining() keeps Put
    // inside the image, and a shortened packet of separate pixels needs data just for those it
    // places.
    const uint64_t count = std::min<uint64_t>(1 + (packet & 0x7F), placer.Remaining());
    const bool repeated = (packet & RUN_PACKET) != 0;
    const uint64_t needed = repeated ? pixelBytes : count * pixelBytes;
    if (data.size() - position < needed) {
      return false;
    }
    for (uint64_t i = 0; i < count; ++i) {
      placer.Put(&data[position + (repeated ? 0 : i * pixelBytes)]);
    }
    position += needed;
  }
  return true;
}

// The 256-entry table as alpha, red, green, blue; false for a map that does
// not fit the table or the data. position moves past the map.
bool Read_Colour_Map(const std::span<const uint8_t> bytes, const Tga_Header &header, size_t &position,
                     std::array<std::array<uint8_t, 4>, COLOUR_MAP_ENTRIES> &table) {
  // A first entry of 16 with 240 entries just fits; table slots the map leaves out keep what the
  // caller put there, zeros in Read.
  if (!Is_Supported_Depth(header.mapDepth) || header.mapFirst + header.mapLength > COLOUR_MAP_ENTRIES) {
    return false;
  }
  const uint32_t entryBytes = Bytes_Of_Depth(header.mapDepth);
  if (bytes.size() - position < static_cast<size_t>(header.mapLength) * entryBytes) {
    return false;
  }
  for (uint32_t i = 0; i < header.mapLength; ++i) {
    table[header.mapFirst + i] = Decode_Pixel(&bytes[position], header.mapDepth);
    position += entryBytes;
  }
  return true;
}

// Marks the bitmap with alpha when any pixel has some, and records the
// precision of the source.
void Set_Colour_Format(Bitmap &bitmap, const uint32_t depth) {
  const std::span<const uint8_t> pixels = bitmap.Get_Pixels();
  bool anyAlpha = false;
  // Alpha is the first byte of each four, hence the step. Palettised pixels are single bytes,
  // which is why Read skips the call for them.
  for (size_t i = 0; i < pixels.size() && !anyAlpha; i += 4) {
    anyAlpha = pixels[i] != 0;
  }
  Pixel_format format = Pixel_format::Colour_32(anyAlpha);
  if (depth == 15 || depth == 16) {
    format.bits_per_pixel = 16;
    format.alpha_bits = anyAlpha ? 1 : 0;
    format.red_bits = 5;
    format.green_bits = 5;
    format.blue_bits = 5;
  }
  bitmap.Set_Format(format);
}

}  // namespace

bool Tga_File::Read(const std::span<const uint8_t> bytes, Bitmap &bitmap) {
  if (bytes.size() < TGA_HEADER_BYTES) {
    return false;
  }
  const Tga_Header header = Parse_Header(bytes);
  // Zero sides are refused here because Pixel_Placer divides by the width.
  if (!Is_Supported_Depth(header.depth) || !Is_Supported_Type(header.imageType) || header.width == 0 ||
      header.height == 0 || header.width > Bitmap::MAX_SIDE || header.height > Bitmap::MAX_SIDE) {
    return false;
  }
  size_t position = TGA_HEADER_BYTES + header.idLength;
  if (position > bytes.size()) {
    return false;
  }
  std::array<std::array<uint8_t, 4>, COLOUR_MAP_ENTRIES> table = {};
  // A map is read even for an image type that does not use it, as the pixel data starts after it.
  if (header.colourMapType != 0 && !Read_Colour_Map(bytes, header, position, table)) {
    return false;
  }
  const bool colourMapped = header.colourMapType != 0 && (header.imageType == 1 || header.imageType == 9);
  if (colourMapped && header.depth != 8) {
    return false;
  }
  const bool runLength = header.imageType >= 9;
  const uint32_t pixelBytes = Bytes_Of_Depth(header.depth);
  const std::span<const uint8_t> data = bytes.subspan(position);
  const uint64_t total = static_cast<uint64_t>(header.width) * header.height;
  // A packet of 1 + pixelBytes bytes yields at most 128 pixels: refuse
  // before allocating what the data could never fill.
  const uint64_t leastBytes = runLength ? (total * (1 + pixelBytes) + LONGEST_PACKET - 1) / LONGEST_PACKET
                                        : total * pixelBytes;
  // At 100 x 100 pixels of 24 bits, run-length data needs at least (10000 * 4 + 127) / 128 = 313
  // bytes. Passing proves nothing more, so Decode_Run_Length still checks as it goes.
  if (data.size() < leastBytes) {
    return false;
  }
  std::array<uint8_t, Bitmap::PALETTE_BYTES> palette = {};
  for (uint32_t i = 0; i < COLOUR_MAP_ENTRIES; ++i) {
    std::copy_n(table[i].begin() + 1, 3, palette.begin() + i * 3);
  }
  // Whether there is alpha is known only after decoding; Set_Colour_Format then replaces this
  // format.
  const Pixel_format format = colourMapped ? Pixel_format::Palettised() : Pixel_format::Colour_32(false);
  if (!bitmap.Allocate(header.width, header.height, format, palette)) {
    return false;
  }
  Pixel_Placer placer(bitmap, header, colourMapped);
  const bool decoded =
      runLength ? Decode_Run_Length(data, pixelBytes, placer) : Decode_Plain(data, pixelBytes, placer);
  if (!decoded) {
    return false;
  }
  if (!colourMapped) {
    Set_Colour_Format(bitmap, header.depth);
  }
  return true;
}

bool Tga_File::Write(const Bitmap &bitmap, std::vector<uint8_t> &out) {
  const uint32_t type = bitmap.Get_Format().type;
  const uint32_t width = bitmap.Get_Width();
  const uint32_t height = bitmap.Get_Height();
  // Refused before the first insert, which keeps out unchanged on failure.
  if ((type != Pixel_format::RGB && type != Pixel_format::ARGB) || width == 0 || height == 0) {
    return false;
  }
  uint8_t header[TGA_HEADER_BYTES] = {};
  header[2] = TRUE_COLOUR;
  Put_Tga_U16(header + 12, width);
  Put_Tga_U16(header + 14, height);
  header[16] = 32;
  // A top-left origin lets the rows go out in the bitmap's own order; the low bits announce 8 bits
  // of alpha.
  header[17] = ORIGIN_TOP | 8;
  out.insert(out.end(), header, header + TGA_HEADER_BYTES);
  const std::span<const uint8_t> pixels = bitmap.Get_Pixels();
  out.reserve(out.size() + pixels.size());
  for (size_t i = 0; i + 4 <= pixels.size(); i += 4) {
    // Stored alpha, red, green, blue; the file wants blue, green, red, alpha.
    out.insert(out.end(), {pixels[i + 3], pixels[i + 2], pixels[i + 1], pixels[i]});
  }
  return true;
}
