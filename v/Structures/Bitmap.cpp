/*
 * Keeps the engine's images: sizes their buffers, fills them from file bytes, reads and writes
 * single pixels and does simple whole-image conversions. Load opens a file and hands its bytes to
 * Load_From_Bytes, which picks a reader by extension and lets it fill the bitmap. Width, height,
 * format, pixels and palette must agree, so Allocate and Release set them together. Copy_Rect and
 * Convert_To_565 build their result in a local bitmap and move it in last, so source and target
 * may be the same object. Load times add up in one total shared by all bitmaps.
 */
#include "v/Structures/Bitmap.h"

#include "core/Diagnostic_Trace.h"
#include "core/Random_access_file.h"
#include "v/Rasteriser/DirectX_8/Stopwatch.h"
#include "v/Structures/Pcx_File.h"
#include "v/Structures/Tga_File.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwctype>

namespace {

float loadSeconds = 0.0f;

// The name's extension, lower-cased, with its dot; empty when it has none.
std::wstring Lower_Extension(const std::wstring &name) {
  const size_t dot = name.find_last_of(L'.');
  const size_t separator = name.find_last_of(L"\\/");
  // A dot before the last separator belongs to a folder, so "maps.old\tile" has no extension.
  if (dot == std::wstring::npos || (separator != std::wstring::npos && separator > dot)) {
    return {};
  }
  std::wstring extension = name.substr(dot);
  for (wchar_t &c : extension) {
    // Only A to Z are folded, which keeps the result independent of the locale.
    if (c >= L'A' && c <= L'Z') {
      c = static_cast<wchar_t>(c - L'A' + L'a');
    }
  }
  return extension;
}

// Times one load into the running total, however it ends.
class Load_Timer {
 public:
  Load_Timer() { stopwatch.Start(); }
  ~Load_Timer() {
    stopwatch.Stop();
    loadSeconds += stopwatch.Elapsed_Milliseconds() * 0.001f;
  }
  Load_Timer(const Load_Timer &) = delete;
  Load_Timer &operator=(const Load_Timer &) = delete;

 private:
  Stopwatch stopwatch;
};

}  // namespace

Bitmap::Bitmap(Bitmap &&other) noexcept
    : width(other.width),
      height(other.height),
      format(other.format),
      pixels(std::move(other.pixels)),
      palette(std::move(other.palette)) {
  // Moving the vectors leaves the plain members behind; without this, other would still claim a
  // size and format it has no pixels for.
  other.Release();
}

Bitmap &Bitmap::operator=(Bitmap &&other) noexcept {
  // Self-assignment has to be skipped, or the Release below would empty the very bitmap being
  // kept.
  if (this != &other) {
    width = other.width;
    height = other.height;
    format = other.format;
    pixels = std::move(other.pixels);
    palette = std::move(other.palette);
    other.Release();
  }
  return *this;
}

void Bitmap::Release() {
  width = 0;
  height = 0;
  format = Pixel_format();
  pixels = {};
  palette = {};
}

// newFormat and newPalette must not refer to this bitmap's own members, because those are cleared
// before the arguments are read.
bool Bitmap::Allocate(const uint32_t newWidth, const uint32_t newHeight, const Pixel_format &newFormat,
                      const std::span<const uint8_t> newPalette) {
  const uint32_t bytesPerPixel = newFormat.Bytes_Per_Pixel();
  if (bytesPerPixel == 0 || newWidth > MAX_SIDE || newHeight > MAX_SIDE) {
    Release();
    return false;
  }
  // On this path the bytes still show the former image until the caller overwrites them.
  if (!pixels.empty() && newWidth == width && newHeight == height && newFormat.Matches(format)) {
    // Stored although it matches, so that any field Matches does not compare follows the new
    // format too.
    format = newFormat;
    Take_Palette(newPalette);
    return true;
  }
  Release();
  width = newWidth;
  height = newHeight;
  format = newFormat;
  pixels.resize(static_cast<size_t>(newWidth) * newHeight * bytesPerPixel);
  Take_Palette(newPalette);
  return true;
}

// A kept buffer takes the new palette too: an image read into a bitmap that
// held another of the same size must not show in the old one's colours.
void Bitmap::Take_Palette(const std::span<const uint8_t> newPalette) {
  if (format.type != Pixel_format::PALETTISED) {
    return;
  }
  // Zeroed first, so that a missing or short palette gives 256 black entries instead of the old
  // colours.
  palette.assign(PALETTE_BYTES, 0);
  if (newPalette.size() >= PALETTE_BYTES) {
    std::copy_n(newPalette.begin(), PALETTE_BYTES, palette.begin());
  }
}

bool Bitmap::Load(const std::wstring &name) {
  // Declared before file and so destroyed after it: the time includes closing the file. Calling
  // Load_From_Bytes directly adds nothing to the total.
  const Load_Timer timer;
  Release();
  Random_access_file file;
  if (!file.Open(name, false)) {
    return false;
  }
  return Load_From_Bytes(file.Get_Data(), name);
}

bool Bitmap::Load_From_Bytes(const std::span<const uint8_t> bytes, const std::wstring &name) {
  Release();
  const std::wstring extension = Lower_Extension(name);
  bool loaded = false;
  if (extension == L".pcx") {
    loaded = Pcx_File::Read(bytes, *this);
  } else if (extension == L".tga") {
    loaded = Tga_File::Read(bytes, *this);
  }
  // A reader may fail after it has sized or partly filled the bitmap, so the remains are dropped
  // here. An unknown extension ends here as well.
  if (!loaded) {
    Release();
  }
  return loaded;
}

float Bitmap::Get_Load_Seconds() { return loadSeconds; }

void Bitmap::Report_Load_Time() {
  Diagnostic_Trace("Time spent loading bitmaps:    %f seconds\n", static_cast<double>(loadSeconds));
}

bool Bitmap::Is_Four_Byte() const { return format.Bytes_Per_Pixel() == 4; }

bool Bitmap::Is_One_Byte() const { return format.Bytes_Per_Pixel() == 1; }

Colour Bitmap::Get_Pixel(const uint32_t x, const uint32_t y) const {
  Colour colour;
  if (Is_Four_Byte()) {
    const uint8_t *const p = &pixels[Offset(x, y) * 4];
    colour.Set_ARGB(p[0], p[1], p[2], p[3]);
  } else if (format.type == Pixel_format::PALETTISED && format.bits_per_pixel == 8) {
    // An entry takes three bytes: index 5 reads bytes 15, 16 and 17.
    const uint8_t *const entry = &palette[static_cast<size_t>(pixels[Offset(x, y)]) * 3];
    colour.Set_RGB(entry[0], entry[1], entry[2]);
  }
  return colour;
}

void Bitmap::Set_Pixel(const uint32_t x, const uint32_t y, const Colour colour) {
  if (!Is_Four_Byte()) {
    return;
  }
  uint8_t *const p = &pixels[Offset(x, y) * 4];
  p[0] = colour.Get_Alpha();
  p[1] = colour.Get_Red();
  p[2] = colour.Get_Green();
  p[3] = colour.Get_Blue();
}

uint8_t Bitmap::Get_Byte(const uint32_t x, const uint32_t y) const {
  if (!Is_One_Byte() || format.bits_per_pixel != 8) {
    return 0;
  }
  return pixels[Offset(x, y)];
}

void Bitmap::Set_Byte(const uint32_t x, const uint32_t y, const uint8_t value) {
  if (Is_One_Byte()) {
    pixels[Offset(x, y)] = value;
  }
}

void Bitmap::Fill(const uint8_t value) { std::fill(pixels.begin(), pixels.end(), value); }

// Blends the four pixels around the point, first along x in both rows, then along y between the
// two results. With 10 in column 2 and 20 in column 3 of both rows, x = 2.25 gives fx = 0.25, a
// blend of 12.5 and a result of 13.
uint8_t Bitmap::Sample_Bilinear(const float x, const float y) const {
  // An empty bitmap must leave here, because width - 1 would wrap round to a huge number.
  if (!Is_One_Byte() || width == 0 || height == 0) {
    return 0;
  }
  const float cx = std::clamp(x, 0.0f, static_cast<float>(width - 1));
  const float cy = std::clamp(y, 0.0f, static_cast<float>(height - 1));
  const uint32_t x0 = static_cast<uint32_t>(cx);
  const uint32_t y0 = static_cast<uint32_t>(cy);
  // On the last column x1 equals x0, so nothing beyond the row is read and the blend gives the
  // pixel itself.
  const uint32_t x1 = std::min(x0 + 1, width - 1);
  const uint32_t y1 = std::min(y0 + 1, height - 1);
  const float fx = cx - static_cast<float>(x0);
  const float fy = cy - static_cast<float>(y0);
  const auto p = [this](const uint32_t px, const uint32_t py) { return static_cast<float>(pixels[Offset(px, py)]); };
  const float top = p(x0, y0) + fx * (p(x1, y0) - p(x0, y0));
  const float bottom = p(x0, y1) + fx * (p(x1, y1) - p(x0, y1));
  const float value = top + fy * (bottom - top);
  return static_cast<uint8_t>(static_cast<int32_t>(std::floor(value + 0.5f)) & 0xFF);
}

bool Bitmap::Copy_Rect(const Bitmap &source, const uint32_t x0, const uint32_t y0, const uint32_t x1,
                       const uint32_t y1) {
  const uint32_t bytesPerPixel = source.format.Bytes_Per_Pixel();
  // Once the corners are known to be in order, checking x1 and y1 bounds the whole rectangle, and
  // the unsigned subtractions below cannot wrap.
  if (bytesPerPixel == 0 || x0 > x1 || y0 > y1 || x1 >= source.width || y1 >= source.height) {
    return false;
  }
  Bitmap cut;
  // Both corners belong to the rectangle: columns 2 to 5 make a width of 4.
  cut.Allocate(x1 - x0 + 1, y1 - y0 + 1, source.format, source.palette);
  const size_t rowBytes = static_cast<size_t>(cut.width) * bytesPerPixel;
  for (uint32_t row = 0; row < cut.height; ++row) {
    const uint8_t *const from = &source.pixels[source.Offset(x0, y0 + row) * bytesPerPixel];
    std::memcpy(&cut.pixels[static_cast<size_t>(row) * rowBytes], from, rowBytes);
  }
  *this = std::move(cut);
  return true;
}

// Get_Pixel and Set_Pixel expect alpha first, so they mix up the channels between one swap and the
// next.
void Bitmap::Swap_Byte_Order() {
  if (!Is_Four_Byte()) {
    return;
  }
  for (size_t i = 0; i + 4 <= pixels.size(); i += 4) {
    std::reverse(pixels.begin() + static_cast<ptrdiff_t>(i), pixels.begin() + static_cast<ptrdiff_t>(i + 4));
  }
}

// Only the format says 5-6-5; the channels keep their full bytes here. One-byte grey images come
// out black, since Get_Pixel has no colour for them.
void Bitmap::Convert_To_565(Bitmap &target) const {
  Pixel_format wished;
  wished.type = Pixel_format::RGB;
  wished.bits_per_pixel = 16;
  wished.red_bits = 5;
  wished.green_bits = 6;
  wished.blue_bits = 5;
  Bitmap converted;
  if (!converted.Allocate(width, height, wished)) {
    target.Release();
    return;
  }
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      converted.Set_Pixel(x, y, Get_Pixel(x, y));
    }
  }
  target = std::move(converted);
}

void Bitmap::Mask_To_Shade() {
  if (!Is_One_Byte()) {
    return;
  }
  for (uint8_t &value : pixels) {
    value = value == 255 ? 0 : 64;
  }
}

void Bitmap::Fill_Border(const Colour colour) {
  // The size test keeps width - 1 and height - 1 from wrapping on an empty bitmap.
  if (!Is_Four_Byte() || width == 0 || height == 0) {
    return;
  }
  for (uint32_t x = 0; x < width; ++x) {
    Set_Pixel(x, 0, colour);
    Set_Pixel(x, height - 1, colour);
  }
  for (uint32_t y = 0; y < height; ++y) {
    Set_Pixel(0, y, colour);
    Set_Pixel(width - 1, y, colour);
  }
}
