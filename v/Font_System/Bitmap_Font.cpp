#include "v/Font_System/Bitmap_Font.h"

#include "core/Random_access_file.h"
#include "v/Font_System/Font_file_reader.h"
#include "v/Structures/Bitmap.h"

#include <cstdint>
#include <limits>
#include <string>

namespace {

constexpr uint16_t SPACE = 32;
// No band or glyph can be larger than a sheet, and gaps, spaces and advance
// corrections beyond one sheet's side are no font's; within these bounds no
// sum of them overflows.
constexpr int32_t MAX_MEASURE = static_cast<int32_t>(Bitmap::MAX_SIDE);
// A glyph as wide as a sheet with the widest gap after it.
constexpr int32_t MAX_ADVANCE = 2 * MAX_MEASURE;

// The next number, which must lie in [low, high]; the reader fails naming
// the value otherwise.
bool Next_Bounded(Font_file_reader &reader, const char *what, const int32_t low, const int32_t high,
                  int32_t &value) {
  if (!reader.Next_Integer(value)) {
    return false;
  }
  if (value < low || value > high) {
    reader.Fail(std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(low) + " to " +
                std::to_string(high));
    return false;
  }
  return true;
}

// A separator pixel is black; sheets without alpha compare colour only.
bool Is_Separator_Pixel(const Bitmap &sheet, const uint32_t x, const uint32_t y) {
  const uint32_t argb = sheet.Get_Pixel(x, y).argb;
  return (sheet.Get_Format().type == Pixel_format::ARGB ? argb : argb & 0x00FFFFFFu) == 0;
}

bool Is_Separator_Column(const Bitmap &sheet, const uint32_t x, const uint32_t top, const uint32_t height) {
  for (uint32_t y = top; y < top + height; ++y) {
    if (!Is_Separator_Pixel(sheet, x, y)) {
      return false;
    }
  }
  return true;
}

// The glyph's pixels as four bytes; a sheet without alpha is opaque.
Bitmap To_Glyph_Image(const Bitmap &sheet, const uint32_t x0, const uint32_t x1, const uint32_t top,
                      const uint32_t height) {
  Bitmap image;
  if (!image.Allocate(x1 - x0 + 1, height, Pixel_format::Colour_32(true))) {
    return image;
  }
  const bool keepAlpha = sheet.Get_Format().type == Pixel_format::ARGB;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x <= x1 - x0; ++x) {
      Colour colour = sheet.Get_Pixel(x0 + x, top + y);
      if (!keepAlpha) {
        colour.argb |= 0xFF000000u;
      }
      image.Set_Pixel(x, y, colour);
    }
  }
  return image;
}

std::wstring Widen(const std::string &name) { return std::wstring(name.begin(), name.end()); }

}  // namespace

Bitmap_font::Bitmap_font(Display_system &display, const std::string &fileName) : Base_font(display) {
  Read(fileName);
  Finish_Glyphs();
}

void Bitmap_font::Read(const std::string &fileName) {
  Random_access_file file;
  if (!file.Open(Widen(fileName), false)) {
    readerError = "the file does not open";
    return;
  }
  Font_file_reader reader(file.Get_Data());
  int32_t height = 0;
  int32_t gap = 0;
  int32_t space = 0;
  std::string word;
  // A band of no rows would be cut from the same row for ever.
  if (reader.Expect("height") && Next_Bounded(reader, "height", 1, MAX_MEASURE, height) &&
      reader.Expect("glyph_gap") && Next_Bounded(reader, "glyph_gap", -MAX_MEASURE, MAX_MEASURE, gap) &&
      reader.Expect("space_size") && Next_Bounded(reader, "space_size", -MAX_MEASURE, MAX_MEASURE, space)) {
    line_height = height + gap;
    Add_Glyph(SPACE, nullptr, 0, 0, gap + space, 0);
    if (Read_Sheets(reader, height, gap, word)) {
      Read_Advances(reader, word);
    }
  }
  readerError = reader.Error();
  readerLine = reader.Line();
}

bool Bitmap_font::Read_Sheets(Font_file_reader &reader, const int32_t height, const int32_t gap,
                              std::string &word) {
  bool anyLoaded = false;
  while (reader.Next(word) && Font_file_reader::Same_Word(word, "source_file")) {
    std::string sheetName;
    int32_t first = 0;
    if (!reader.Next(sheetName) || !reader.Expect("first_glyph") || !reader.Next_Integer(first)) {
      reader.Fail("a sheet lacks its file or \"first_glyph\"");
      return false;
    }
    if (first < 0 || first > std::numeric_limits<uint16_t>::max()) {
      reader.Fail("first_glyph " + std::to_string(first) + " is not a character code");
      return false;
    }
    Bitmap sheet;
    if (!sheet.Load(Widen(sheetName))) {
      continue;
    }
    anyLoaded = true;
    auto code = static_cast<uint16_t>(first);
    Cut_Glyphs(sheet, code, height, gap);
  }
  if (!anyLoaded) {
    reader.Fail("no glyph sheet loads");
  }
  return anyLoaded;
}

void Bitmap_font::Read_Advances(Font_file_reader &reader, std::string &word) {
  while (!word.empty() && Font_file_reader::Same_Word(word, "advance_x")) {
    int32_t code = 0;
    int32_t change = 0;
    if (!reader.Next_Integer(code) || !Next_Bounded(reader, "advance_x", -MAX_MEASURE, MAX_MEASURE, change)) {
      return;
    }
    if (code >= 0 && code <= std::numeric_limits<uint16_t>::max()) {
      if (Glyph *const glyph = Find_Glyph_To_Change(static_cast<uint16_t>(code))) {
        // Corrections of one code add up, each within bounds.
        const int64_t advance = int64_t{glyph->advance_x} + change;
        if (advance < -MAX_ADVANCE || advance > MAX_ADVANCE) {
          reader.Fail("the advance of glyph " + std::to_string(code) + " grows beyond " +
                      std::to_string(MAX_ADVANCE));
          return;
        }
        glyph->advance_x = static_cast<int32_t>(advance);
      }
    }
    reader.Next(word);
  }
}

void Bitmap_font::Cut_Glyphs(const Bitmap &sheet, uint16_t &code, const int32_t height, const int32_t gap) {
  const uint32_t rows = static_cast<uint32_t>(height);
  const uint32_t width = sheet.Get_Width();
  if (width == 0) {
    return;
  }
  const uint32_t last = width - 1;
  for (uint32_t top = 0; sheet.Get_Height() >= rows && top <= sheet.Get_Height() - rows; top += rows) {
    uint32_t x = 0;
    while (x < last) {
      while (x < last && Is_Separator_Column(sheet, x, top, rows)) {
        ++x;
      }
      if (x >= last) {
        break;
      }
      const uint32_t start = x;
      while (x <= last && !Is_Separator_Column(sheet, x, top, rows)) {
        ++x;
      }
      // A run reaching the right edge has no separator after it and is
      // not a glyph.
      if (x > last) {
        break;
      }
      Add_Glyph_From_Sheet(sheet, code, start, x - 1, top, height, gap);
      ++code;
    }
  }
}

void Bitmap_font::Add_Glyph_From_Sheet(const Bitmap &sheet, const uint16_t code, const uint32_t x0,
                                       const uint32_t x1, const uint32_t top, const int32_t height,
                                       const int32_t gap) {
  const Bitmap image = To_Glyph_Image(sheet, x0, x1, top, static_cast<uint32_t>(height));
  Add_Glyph(code, &image, 0, 0, static_cast<int32_t>(x1 - x0 + 1) + gap, 0);
}
