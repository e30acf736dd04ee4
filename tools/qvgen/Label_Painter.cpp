#include "tools/qvgen/Label_Painter.h"

#include "v/Structures/Bitmap.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr uint32_t LABEL_SMALLEST_PIXELS = 6;
// Short words would otherwise fill a large button edge to edge.
constexpr uint32_t LABEL_LARGEST_PIXELS = 18;
constexpr uint32_t LABEL_TEXT_RGB = 0xFFF4E0;
constexpr uint32_t LABEL_SHADOW_RGB = 0x100C08;
// Where a long word may be broken with a hyphen; not drawn.
constexpr char LABEL_BREAK_MARK = '~';

std::vector<std::string> Label_Words(const std::string_view label) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : label) {
    if (c == ' ') {
      if (!word.empty()) {
        words.push_back(word);
      }
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) {
    words.push_back(word);
  }
  return words;
}

// A word's parts between its break marks.
std::vector<std::string> Word_Parts(const std::string &word) {
  std::vector<std::string> parts(1);
  for (const char c : word) {
    if (c == LABEL_BREAK_MARK) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// The first count parts, written as one word.
std::string Joined(const std::vector<std::string> &parts, const size_t count) {
  std::string word;
  for (size_t i = 0; i < count; ++i) {
    word += parts[i];
  }
  return word;
}

// Every pixel of coverage blends the colour over what is there; a clear
// pixel under the text becomes opaque where the text covers it fully.
void Blend(Bitmap &bitmap, const int32_t x, const int32_t y, const uint8_t coverage, const uint32_t rgb) {
  if (coverage == 0 || x < 0 || y < 0 || x >= static_cast<int32_t>(bitmap.Get_Width()) ||
      y >= static_cast<int32_t>(bitmap.Get_Height())) {
    return;
  }
  const Colour under = bitmap.Get_Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
  uint32_t result = 0;
  for (uint32_t shift = 0; shift <= 16; shift += 8) {
    const uint32_t below = (under.argb >> shift) & 0xFF;
    const uint32_t above = (rgb >> shift) & 0xFF;
    result |= ((above * coverage + below * (255u - coverage)) / 255u) << shift;
  }
  const uint32_t alpha = std::max<uint32_t>(under.Get_Alpha(), coverage);
  bitmap.Set_Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y), Colour(alpha << 24 | result));
}

}  // namespace

struct Label_Painter::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;

  int32_t Width(const std::string &text) const {
    int32_t width = 0;
    for (const char c : text) {
      if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_DEFAULT) == 0) {
        width += static_cast<int32_t>(face->glyph->advance.x >> 6);
      }
    }
    return width;
  }

  // The words in lines no wider than the width; a word too wide for a line
  // of its own is broken at its break marks, each part that ends a line
  // ending in a hyphen. False when a part between marks alone is wider.
  bool Break(const std::vector<std::string> &words, const int32_t width, std::vector<std::string> &lines) const {
    lines.clear();
    for (const std::string &word : words) {
      std::vector<std::string> parts = Word_Parts(word);
      while (!parts.empty()) {
        const std::string whole = Joined(parts, parts.size());
        if (!lines.empty() && Width(lines.back() + " " + whole) <= width) {
          lines.back() += " " + whole;
          break;
        }
        if (Width(whole) <= width) {
          lines.push_back(whole);
          break;
        }
        // The most parts that fit on a line with their hyphen.
        size_t taken = parts.size() - 1;
        while (taken > 0 && Width(Joined(parts, taken) + "-") > width) {
          --taken;
        }
        if (taken == 0) {
          return false;
        }
        lines.push_back(Joined(parts, taken) + "-");
        parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(taken));
      }
    }
    return true;
  }

  void Stamp(const std::string &text, int32_t penX, const int32_t baseline, const int32_t offset, const uint32_t rgb,
             Bitmap &bitmap) const {
    for (const char c : text) {
      if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER) != 0) {
        continue;
      }
      const FT_GlyphSlot slot = face->glyph;
      for (uint32_t row = 0; row < slot->bitmap.rows; ++row) {
        for (uint32_t column = 0; column < slot->bitmap.width; ++column) {
          const uint8_t coverage = slot->bitmap.buffer[row * static_cast<uint32_t>(slot->bitmap.pitch) + column];
          Blend(bitmap, penX + slot->bitmap_left + static_cast<int32_t>(column) + offset,
                baseline - slot->bitmap_top + static_cast<int32_t>(row) + offset, coverage, rgb);
        }
      }
      penX += static_cast<int32_t>(slot->advance.x >> 6);
    }
  }
};

Label_Painter::Label_Painter(const std::string &facePath) : face(std::make_unique<Face>()) {
  if (FT_Init_FreeType(&face->library) != 0) {
    face->library = nullptr;
    return;
  }
  if (FT_New_Face(face->library, facePath.c_str(), 0, &face->face) != 0) {
    face->face = nullptr;
  }
}

Label_Painter::~Label_Painter() {
  if (face->face != nullptr) {
    FT_Done_Face(face->face);
  }
  if (face->library != nullptr) {
    FT_Done_FreeType(face->library);
  }
}

bool Label_Painter::Loaded() const { return face->face != nullptr; }

bool Label_Painter::Draw(const std::string_view label, Bitmap &bitmap) const {
  const std::vector<std::string> words = Label_Words(label);
  if (!Loaded() || words.empty()) {
    return false;
  }
  // Inside the bevel (a tenth of the shorter side) with a pixel to spare.
  const uint32_t bevel = std::max<uint32_t>(1, std::min(bitmap.Get_Width(), bitmap.Get_Height()) / 10) + 1;
  if (bitmap.Get_Width() <= 2 * bevel || bitmap.Get_Height() <= 2 * bevel) {
    return false;
  }
  const auto width = static_cast<int32_t>(bitmap.Get_Width() - 2 * bevel);
  const auto height = static_cast<int32_t>(bitmap.Get_Height() - 2 * bevel);
  std::vector<std::string> lines;
  for (uint32_t pixels = std::min(static_cast<uint32_t>(height), LABEL_LARGEST_PIXELS); pixels >= LABEL_SMALLEST_PIXELS;
       --pixels) {
    FT_Set_Pixel_Sizes(face->face, 0, pixels);
    const auto lineHeight = static_cast<int32_t>(face->face->size->metrics.height >> 6);
    if (!face->Break(words, width, lines) || lineHeight * static_cast<int32_t>(lines.size()) > height) {
      continue;
    }
    const auto ascender = static_cast<int32_t>(face->face->size->metrics.ascender >> 6);
    int32_t top = static_cast<int32_t>(bevel) + (height - lineHeight * static_cast<int32_t>(lines.size())) / 2;
    for (const std::string &line : lines) {
      const int32_t left = static_cast<int32_t>(bevel) + (width - face->Width(line)) / 2;
      face->Stamp(line, left, top + ascender, 1, LABEL_SHADOW_RGB, bitmap);
      face->Stamp(line, left, top + ascender, 0, LABEL_TEXT_RGB, bitmap);
      top += lineHeight;
    }
    return true;
  }
  return false;
}
