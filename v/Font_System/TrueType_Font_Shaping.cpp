// Lines that need shaping: faces chosen per character, runs shaped by the
// shaper and placed in display order, the caret's places from clusters.

#include "v/Font_System/Fallback_faces.h"
#include "v/Font_System/Installed_font.h"
#include "v/Font_System/Text_runs.h"
#include "v/Font_System/TrueType_Font.h"
#include "v/Rasteriser/DirectX_8/Colour.h"
#include "v/Structures/Draw_context.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <climits>
#include <iterator>

namespace {

// Shaped glyphs are keyed by face and glyph number, above every character
// code: the face's place in the upper bits, the glyph number below.
constexpr char32_t SHAPED_GLYPH_KEYS = 0x01000000;
constexpr uint32_t GLYPH_NUMBERS = 0x10000;
// Places of faces a font shapes with: its own and the fallbacks it met.
constexpr size_t MAX_SHAPING_FACES = 255;

// Lines shaped once are kept, as the same texts are drawn every frame;
// past this many the kept lines are dropped and shaped again as met.
constexpr size_t MAX_SHAPED_LINES = 512;

constexpr char32_t ZERO_WIDTH_NON_JOINER = 0x200C;
constexpr char32_t ZERO_WIDTH_JOINER = 0x200D;

bool Is_Joiner(const char32_t code) { return code == ZERO_WIDTH_NON_JOINER || code == ZERO_WIDTH_JOINER; }

// A character drawn with the face of the one before it where that face has
// it: a mark sits on its base, and spaces, digits and punctuation shared
// by scripts keep a run in one face, so that it is shaped as one.
bool Stays_With_Previous(const char32_t code) {
  hb_unicode_funcs_t *const funcs = hb_unicode_funcs_get_default();
  const hb_script_t script = hb_unicode_script(funcs, code);
  if (Is_Joiner(code) || script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED) {
    return true;
  }
  switch (hb_unicode_general_category(funcs, code)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK: return true;
    default: return false;
  }
}

// Lines that need no shaping are drawn glyph by glyph, without ligatures:
// a Latin, Greek or Cyrillic line shaped for a mark in it shows its "fi"
// as such a line does, and each of its letters stays a cluster of its own
// that the caret can stand after.
bool Drawn_Without_Ligatures(const uint32_t script) {
  switch (static_cast<hb_script_t>(script)) {
    case HB_SCRIPT_LATIN:
    case HB_SCRIPT_GREEK:
    case HB_SCRIPT_CYRILLIC: return true;
    default: return false;
  }
}
constexpr hb_feature_t NO_LIGATURES[] = {
    {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
};

int32_t Pixels_Of(const int64_t sixtyFourths) { return static_cast<int32_t>((sixtyFourths + 32) >> 6); }

// Where a cluster of glyphs lies on the line.
struct Cluster_extent {
  int32_t left = INT32_MAX;
  int32_t right = INT32_MIN;
  bool rightToLeft = false;
};

}  // namespace

uint8_t Truetype_font::Slot_Of(const std::shared_ptr<Installed_font> &face) {
  for (size_t slot = 0; slot < shapingFaces.size(); ++slot) {
    if (shapingFaces[slot].face == face) {
      return static_cast<uint8_t>(slot);
    }
  }
  if (shapingFaces.size() >= MAX_SHAPING_FACES) {
    return 0;
  }
  // The shaper takes the face's scale now, at this font's size, and keeps
  // it: the size is set on the face again before each shaping.
  FT_Set_Pixel_Sizes(face->Face(), static_cast<FT_UInt>(glyphWidth), static_cast<FT_UInt>(line_height));
  hb_font_t *const shaper = hb_ft_font_create_referenced(face->Face());
  // Hinted advances, as the glyphs drawn one by one have them.
  hb_ft_font_set_load_flags(shaper, FT_LOAD_DEFAULT);
  shapingFaces.push_back({face, shaper});
  return static_cast<uint8_t>(shapingFaces.size() - 1);
}

// A character no face has is left to the font's own face, whose missing
// glyph is drawn as the mark.
uint8_t Truetype_font::Face_For(const char32_t code) {
  if (FT_Get_Char_Index(installed->Face(), code) != 0) {
    return 0;
  }
  if (fallbacks == nullptr) {
    fallbacks = Fallback_faces::Acquire();
  }
  const std::shared_ptr<Installed_font> other = fallbacks->Face_For(code, fallbackLanguage);
  return other != nullptr ? Slot_Of(other) : 0;
}

std::vector<uint8_t> Truetype_font::Faces_Of(const std::wstring_view line) {
  Slot_Of(installed);
  std::vector<uint8_t> slots(line.size(), 0);
  for (size_t i = 0; i < line.size(); ++i) {
    const auto code = static_cast<char32_t>(line[i]);
    const bool withPrevious =
        i > 0 && Stays_With_Previous(code) &&
        (Is_Joiner(code) || FT_Get_Char_Index(shapingFaces[slots[i - 1]].face->Face(), code) != 0);
    slots[i] = withPrevious ? slots[i - 1] : Face_For(code);
  }
  return slots;
}

const Glyph *Truetype_font::Shaped_Glyph(const uint8_t slot, const uint32_t index) {
  if (index == 0 || index >= GLYPH_NUMBERS) {
    return Find_Glyph(MISSING_MARK);
  }
  const char32_t key = SHAPED_GLYPH_KEYS + slot * GLYPH_NUMBERS + index;
  if (const Glyph *const glyph = Find_Glyph(key)) {
    return glyph;
  }
  if (absent.count(key) != 0) {
    return nullptr;
  }
  FT_Face const face = shapingFaces[slot].face->Face();
  if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(glyphWidth), static_cast<FT_UInt>(line_height)) != 0 ||
      !Render_Index(face, index, key)) {
    absent.insert(key);
    return nullptr;
  }
  return Find_Glyph(key);
}

void Truetype_font::Shape_Part(const std::vector<uint32_t> &codes, const Text_runs::Run &run, const size_t start,
                               const size_t end, const uint8_t slot, int64_t &pen, Line_layout &layout,
                               std::vector<size_t> &clusterOf) {
  hb_buffer_t *const buffer = hb_buffer_create();
  // The whole line goes in as context, so that letters join across faces.
  hb_buffer_add_utf32(buffer, codes.data(), static_cast<int>(codes.size()), static_cast<unsigned>(start),
                      static_cast<int>(end - start));
  hb_buffer_set_direction(buffer, run.Right_To_Left() ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer, static_cast<hb_script_t>(run.script));
  hb_buffer_set_language(buffer, hb_language_get_default());
  const Shaping_face &shaping = shapingFaces[slot];
  // Faces are shared between sizes: this font's is set before shaping.
  FT_Set_Pixel_Sizes(shaping.face->Face(), static_cast<FT_UInt>(glyphWidth), static_cast<FT_UInt>(line_height));
  if (Drawn_Without_Ligatures(run.script)) {
    hb_shape(shaping.shaper, buffer, NO_LIGATURES, static_cast<unsigned>(std::size(NO_LIGATURES)));
  } else {
    hb_shape(shaping.shaper, buffer, nullptr, 0);
  }
  unsigned count = 0;
  const hb_glyph_info_t *const infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t *const positions = hb_buffer_get_glyph_positions(buffer, &count);
  for (unsigned i = 0; i < count; ++i) {
    const size_t cluster = std::clamp<size_t>(infos[i].cluster, start, end - 1);
    clusterOf[cluster] = cluster;
    const int32_t penX = Pixels_Of(pen);
    const int32_t advance = Pixels_Of(pen + positions[i].x_advance) - penX;
    const wchar_t character = static_cast<wchar_t>(codes[cluster]);
    const Glyph *const glyph = character == L'\r' ? nullptr : Shaped_Glyph(slot, infos[i].codepoint);
    if (glyph != nullptr) {
      layout.glyphs.push_back({glyph, Pixels_Of(pen + positions[i].x_offset) + glyph->x_offset,
                               glyph->y_offset - Pixels_Of(positions[i].y_offset), penX, advance, cluster});
    } else {
      layout.glyphs.push_back({nullptr, penX, 0, penX, advance, cluster});
    }
    pen += positions[i].x_advance;
  }
  hb_buffer_destroy(buffer);
}

void Truetype_font::Shape_Line(const std::wstring_view line, Line_layout &layout) {
  const std::wstring key(line);
  if (const auto known = shapedLines.find(key); known != shapedLines.end()) {
    layout = known->second;
    return;
  }
  Shape_New_Line(line, layout);
  if (shapedLines.size() >= MAX_SHAPED_LINES) {
    shapedLines.clear();
  }
  shapedLines.emplace(key, layout);
}

void Truetype_font::Shape_New_Line(const std::wstring_view line, Line_layout &layout) {
  layout = Line_layout{};
  const std::vector<uint32_t> codes(line.begin(), line.end());
  const std::vector<uint8_t> slots = Faces_Of(line);
  // The first character of each character's cluster; no cluster yet is
  // the line's length.
  std::vector<size_t> clusterOf(line.size(), line.size());
  int64_t pen = 0;
  const std::vector<Text_runs::Run> runs = Text_runs::Visual_Runs(line);
  for (const Text_runs::Run &run : runs) {
    // The run's parts of one face, in display order.
    std::vector<std::pair<size_t, size_t>> parts;
    for (size_t start = run.start; start < run.end;) {
      size_t end = start + 1;
      while (end < run.end && slots[end] == slots[start]) {
        ++end;
      }
      parts.emplace_back(start, end);
      start = end;
    }
    if (run.Right_To_Left()) {
      std::reverse(parts.begin(), parts.end());
    }
    for (const auto &[start, end] : parts) {
      Shape_Part(codes, run, start, end, slots[start], pen, layout, clusterOf);
    }
  }
  layout.width = Pixels_Of(pen);

  // A character the shaper merged into the cluster before it belongs to it.
  std::vector<Cluster_extent> extents(line.size());
  for (const Line_layout::Placed_glyph &placed : layout.glyphs) {
    Cluster_extent &extent = extents[placed.index];
    extent.left = std::min(extent.left, placed.pen_x);
    extent.right = std::max(extent.right, placed.pen_x + placed.advance);
  }
  for (const Text_runs::Run &run : runs) {
    for (size_t i = run.start; i < run.end; ++i) {
      extents[i].rightToLeft = run.Right_To_Left();
      if (clusterOf[i] == line.size()) {
        clusterOf[i] = i > run.start ? clusterOf[i - 1] : i;
      }
    }
  }
  layout.cluster_starts.assign(line.size(), false);
  for (size_t i = 0; i < line.size(); ++i) {
    layout.cluster_starts[i] = clusterOf[i] == i;
  }
  layout.glyphs.erase(std::remove_if(layout.glyphs.begin(), layout.glyphs.end(),
                                     [](const Line_layout::Placed_glyph &placed) { return placed.glyph == nullptr; }),
                      layout.glyphs.end());

  // Between the characters of one cluster the caret moves evenly across it.
  layout.carets.assign(line.size() + 1, 0);
  for (size_t i = 0; i < line.size(); ++i) {
    const size_t first = clusterOf[i];
    size_t end = i + 1;
    while (end < line.size() && clusterOf[end] == first) {
      ++end;
    }
    const Cluster_extent &extent = extents[first];
    const int32_t left = extent.left <= extent.right ? extent.left : 0;
    const int32_t right = extent.left <= extent.right ? extent.right : left;
    const int32_t leading = extent.rightToLeft ? right : left;
    const int32_t trailing = extent.rightToLeft ? left : right;
    const auto within = static_cast<int32_t>(i - first);
    const auto length = static_cast<int32_t>(end - first);
    layout.carets[i] = leading + (trailing - leading) * within / length;
    if (i + 1 == line.size()) {
      layout.carets[i + 1] = trailing;
    }
  }
}

void Truetype_font::Draw_Shaped(Draw_context &context, const std::wstring_view text, const Colour colour) {
  int32_t top = 0;
  size_t lineStart = 0;
  Line_layout layout;
  while (lineStart <= text.size()) {
    const size_t lineEnd = std::min(text.find(L'\n', lineStart), text.size());
    Shape_Line(text.substr(lineStart, lineEnd - lineStart), layout);
    Update_Atlas();
    for (const Line_layout::Placed_glyph &placed : layout.glyphs) {
      if (placed.glyph->Has_Image()) {
        context.Draw_Glyph(placed.glyph->image, placed.x, top + placed.y, 1.0f, 1.0f, colour);
      }
    }
    top += line_height;
    lineStart = lineEnd + 1;
  }
}

// As the glyph-by-glyph measure: a carriage return also starts a line.
void Truetype_font::Measure_Shaped(const std::wstring_view text, int32_t &width, int32_t &height) {
  width = 0;
  int32_t lines = 1;
  size_t lineStart = 0;
  Line_layout layout;
  while (lineStart <= text.size()) {
    const size_t lineEnd = std::min(text.find(L'\n', lineStart), text.size());
    const std::wstring_view line = text.substr(lineStart, lineEnd - lineStart);
    Shape_Line(line, layout);
    width = std::max(width, layout.width);
    lines += static_cast<int32_t>(std::count(line.begin(), line.end(), L'\r')) + (lineEnd < text.size() ? 1 : 0);
    lineStart = lineEnd + 1;
  }
  height = lines * line_height;
}
