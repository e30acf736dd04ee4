#include "v/Structures/Pcx_File.h"

#include "platform/Byte_Reader.h"
#include "v/Structures/Bitmap.h"

#include <algorithm>

namespace {

constexpr uint32_t PCX_HEADER_BYTES = 128;
constexpr uint8_t MANUFACTURER = 10;
constexpr uint8_t VERSION = 5;
constexpr uint8_t RUN_LENGTH_ENCODING = 1;
constexpr uint8_t PALETTE_MARKER = 12;
// Bytes of 192 and above start a run of their low six bits.
constexpr uint8_t RUN_FLAG = 0xC0;
constexpr uint8_t LONGEST_RUN = 63;

// 16-bit header fields at offset; the caller has checked the header is there.
uint16_t U16(const std::span<const uint8_t> header, const size_t offset) {
  platform::Byte_Reader field(header);
  field.Skip(offset);
  return field.Read_U16();
}

int32_t S16(const std::span<const uint8_t> header, const size_t offset) {
  return static_cast<int16_t>(U16(header, offset));
}

void Put_Pcx_U16(uint8_t *const p, const uint32_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

// Places decoded bytes: each encoded line holds bytesPerLine bytes of one
// plane of one row, of which only the first width bytes are image.
class Line_Writer {
 public:
  Line_Writer(Bitmap &bitmap, const uint32_t planes, const uint32_t bytesPerLine)
      : pixels(bitmap.Get_Pixels()), width(bitmap.Get_Width()), planes(planes), bytesPerLine(bytesPerLine) {}

  void Put(const uint8_t value) {
    if (column < width) {
      const size_t pixel = static_cast<size_t>(line / planes) * width + column;
      if (planes == 1) {
        pixels[pixel] = value;
      } else {
        // Four-byte pixels are alpha, red, green, blue; planes are red, green, blue.
        pixels[pixel * 4 + 1 + line % planes] = value;
      }
    }
    if (++column == bytesPerLine) {
      column = 0;
      ++line;
    }
  }

 private:
  const std::span<uint8_t> pixels;
  const uint32_t width;
  const uint32_t planes;
  const uint32_t bytesPerLine;
  uint32_t line = 0;
  uint32_t column = 0;
};

// Decodes total bytes from data; a run reaching past them is cut short. The
// offset just after the image data, or 0 when the data ends first.
size_t Decode(const std::span<const uint8_t> data, const uint64_t total, Line_Writer &writer) {
  size_t position = 0;
  uint64_t produced = 0;
  while (produced < total) {
    if (position >= data.size()) {
      return 0;
    }
    const uint8_t code = data[position++];
    uint64_t count = 1;
    uint8_t value = code;
    if (code >= RUN_FLAG) {
      if (position >= data.size()) {
        return 0;
      }
      count = code & LONGEST_RUN;
      value = data[position++];
    }
    count = std::min(count, total - produced);
    for (uint64_t i = 0; i < count; ++i) {
      writer.Put(value);
    }
    produced += count;
  }
  return position;
}

void Encode_Line(const uint8_t *const line, const uint32_t length, std::vector<uint8_t> &out) {
  uint32_t i = 0;
  while (i < length) {
    const uint8_t value = line[i];
    uint32_t run = 1;
    while (i + run < length && run < LONGEST_RUN && line[i + run] == value) {
      ++run;
    }
    if (run > 1 || value >= RUN_FLAG) {
      out.push_back(static_cast<uint8_t>(RUN_FLAG | run));
    }
    out.push_back(value);
    i += run;
  }
}

}  // namespace

bool Pcx_File::Read(const std::span<const uint8_t> bytes, Bitmap &bitmap) {
  if (bytes.size() < PCX_HEADER_BYTES) {
    return false;
  }
  const uint8_t *const header = bytes.data();
  if (header[0] != MANUFACTURER || header[1] != VERSION) {
    return false;
  }
  const int32_t width = S16(bytes, 8) - S16(bytes, 4) + 1;
  const int32_t height = S16(bytes, 10) - S16(bytes, 6) + 1;
  const uint32_t bitsPerPixel = header[3];
  const uint32_t planes = header[65];
  const uint32_t bytesPerLine = U16(bytes, 66);
  if (width <= 0 || height <= 0 || width > static_cast<int32_t>(Bitmap::MAX_SIDE) ||
      height > static_cast<int32_t>(Bitmap::MAX_SIDE)) {
    return false;
  }
  if (bitsPerPixel != 8 || (planes != 1 && planes != 3) || bytesPerLine < static_cast<uint32_t>(width)) {
    return false;
  }
  const std::span<const uint8_t> data = bytes.subspan(PCX_HEADER_BYTES);
  const uint64_t total = static_cast<uint64_t>(height) * planes * bytesPerLine;
  // No encoded byte yields more than 31.5 bytes: refuse before allocating
  // what the data could never fill.
  if (static_cast<uint64_t>(data.size()) * 32 < total) {
    return false;
  }
  const Pixel_format format = planes == 1 ? Pixel_format::Palettised() : Pixel_format::Colour_32(false);
  if (!bitmap.Allocate(static_cast<uint32_t>(width), static_cast<uint32_t>(height), format)) {
    return false;
  }
  bitmap.Fill(0);
  Line_Writer writer(bitmap, planes, bytesPerLine);
  const size_t end = Decode(data, total, writer);
  if (end == 0) {
    return false;
  }
  if (planes == 3) {
    return true;
  }
  if (end >= data.size() || data[end] != PALETTE_MARKER || data.size() - end - 1 < Bitmap::PALETTE_BYTES) {
    return false;
  }
  std::copy_n(data.begin() + static_cast<ptrdiff_t>(end + 1), Bitmap::PALETTE_BYTES, bitmap.Get_Palette().begin());
  return true;
}

bool Pcx_File::Write(const Bitmap &bitmap, std::vector<uint8_t> &out) {
  const uint32_t width = bitmap.Get_Width();
  const uint32_t height = bitmap.Get_Height();
  if (bitmap.Get_Format().type != Pixel_format::PALETTISED || width == 0 || height == 0) {
    return false;
  }
  // Lines are padded to an even length, as readers of the format expect.
  const uint32_t bytesPerLine = width + (width & 1);
  uint8_t header[PCX_HEADER_BYTES] = {};
  header[0] = MANUFACTURER;
  header[1] = VERSION;
  header[2] = RUN_LENGTH_ENCODING;
  header[3] = 8;
  Put_Pcx_U16(header + 8, width - 1);
  Put_Pcx_U16(header + 10, height - 1);
  Put_Pcx_U16(header + 12, 72);
  Put_Pcx_U16(header + 14, 72);
  header[65] = 1;
  Put_Pcx_U16(header + 66, bytesPerLine);
  Put_Pcx_U16(header + 68, 1);
  out.insert(out.end(), header, header + PCX_HEADER_BYTES);

  std::vector<uint8_t> line(bytesPerLine, 0);
  const std::span<const uint8_t> pixels = bitmap.Get_Pixels();
  for (uint32_t y = 0; y < height; ++y) {
    std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y) * width), width, line.begin());
    Encode_Line(line.data(), bytesPerLine, out);
  }
  out.push_back(PALETTE_MARKER);
  const std::span<const uint8_t> palette = bitmap.Get_Palette();
  out.insert(out.end(), palette.begin(), palette.end());
  return true;
}
