/*
 * Keeps a font's glyph records and turns text into drawn glyphs, measured sizes or a line layout.
 * Added glyphs wait with their images until Finish_Glyphs packs them all into the atlas; later
 * ones are placed singly by Add_Glyph_To_Atlas, and Update_Atlas then brings the texture up to
 * date. Drawing and measuring run through the same pen walk in Lay_Out, so both advance alike over
 * glyphs the font can draw. The map owns the records, while a table of pointers into it answers
 * for the low codes.
 */
#include "v/Font_System/Base_font.h"

#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Draw_context.h"
#include "v/Structures/Draw_state.h"

#include <cmath>
#include <string>

namespace {

constexpr wchar_t LINE_FEED = 10;
constexpr wchar_t CARRIAGE_RETURN = 13;

}  // namespace

Base_font::Base_font(Display_system &display) : display(display), atlas(display) {}

Base_font::~Base_font() = default;

// An empty slot in the quick table means the font lacks the code, so codes below 256 never fall
// through to the map.
const Glyph *Base_font::Find_Glyph(const char32_t code) const {
  if (code < QUICK_CODES) {
    return quickGlyphs[code];
  }
  const auto found = glyphs.find(code);
  return found != glyphs.end() ? &found->second : nullptr;
}

Glyph *Base_font::Find_Glyph_To_Change(const char32_t code) {
  if (code < QUICK_CODES) {
    return quickGlyphs[code];
  }
  const auto found = glyphs.find(code);
  return found != glyphs.end() ? &found->second : nullptr;
}

const Glyph *Base_font::Glyph_To_Draw(const char32_t code) const {
  const Glyph *const glyph = Find_Glyph(code);
  return glyph != nullptr ? glyph : Find_Glyph(MISSING_MARK);
}

// Map nodes stay put while others come and go, so a stored pointer holds until its own code is
// erased.
void Base_font::Note_Glyph(const char32_t code, Glyph *const glyph) {
  if (code < QUICK_CODES) {
    quickGlyphs[code] = glyph;
  }
}

void Base_font::Add_Glyph(const char32_t code, const Bitmap *bitmap, const int32_t xOffset, const int32_t yOffset,
                          const int32_t advanceX, const int32_t advanceY) {
  // Erasing first resets every field and drops a waiting image; otherwise a replacement without a
  // bitmap would keep the old size and picture.
  glyphs.erase(code);
  pendingImages.erase(code);
  Glyph &glyph = glyphs[code];
  Note_Glyph(code, &glyph);
  glyph.x_offset = xOffset;
  glyph.y_offset = yOffset;
  glyph.advance_x = advanceX;
  glyph.advance_y = advanceY;
  if (bitmap != nullptr && !bitmap->Is_Empty()) {
    glyph.width = static_cast<int32_t>(bitmap->Get_Width());
    glyph.height = static_cast<int32_t>(bitmap->Get_Height());
    pendingImages[code] = *bitmap;
  }
}

// Packing reads the waiting images, so they are cleared only afterwards; the device objects come
// last, from the packed glyphs.
void Base_font::Finish_Glyphs() {
  atlas.Pack(pendingImages, glyphs);
  pendingImages.clear();
  atlas.Create_Device_Objects(glyphs);
}

bool Base_font::Add_Glyph_To_Atlas(const char32_t code, const Bitmap *const bitmap, const int32_t xOffset,
                                   const int32_t yOffset, const int32_t advanceX, const int32_t advanceY) {
  Add_Glyph(code, bitmap, xOffset, yOffset, advanceX, advanceY);
  const auto image = pendingImages.find(code);
  // A glyph without pixels, such as a space, needs no room in the atlas and counts as placed.
  if (image == pendingImages.end()) {
    return true;
  }
  const bool placed = atlas.Add(code, image->second, glyphs);
  pendingImages.erase(image);
  // The record goes together with its quick slot, which would otherwise point at a freed node. An
  // earlier glyph of the same code is already gone by then.
  if (!placed) {
    glyphs.erase(code);
    Note_Glyph(code, nullptr);
  }
  return placed;
}

void Base_font::Update_Atlas() { atlas.Update_Device_Objects(glyphs); }

void Base_font::Release_Device_Objects() { atlas.Release_Device_Objects(); }

void Base_font::Recreate_Device_Objects() { atlas.Create_Device_Objects(glyphs); }

void Base_font::Draw_Text(Draw_context &context, const Draw_state &state, const int32_t x, const int32_t y,
                          const std::wstring_view text) {
  float widest = 0.0f;
  float penY = 0.0f;
  Lay_Out(&context, state, static_cast<float>(x), static_cast<float>(y), text, false, widest, penY);
}

void Base_font::Measure_Text(const Draw_state &state, const std::wstring_view text, int32_t &width,
                             int32_t &height) {
  float widest = 0.0f;
  float penY = 0.0f;
  Lay_Out(nullptr, state, 0.0f, 0.0f, text, true, widest, penY);
  width = static_cast<int32_t>(widest);
  // The pen ends at the top of the last line, so one more line is added: two lines of 16 at scale
  // 1 leave it at 16 and give 32. Empty text is one line high.
  height = static_cast<int32_t>(penY + state.scale_y * static_cast<float>(line_height));
}

// Each character is its own glyph and cluster, left to right; a
// character's room is what measuring it alone gives, so that the caret's
// places add up to the measured line.
void Base_font::Lay_Out_Line(const Draw_state &state, const std::wstring_view line, Line_layout &layout) {
  layout = Line_layout{};
  layout.scale_x = state.scale_x;
  layout.scale_y = state.scale_y;
  // One caret more than there are characters: widths 5, 7 and 6 give carets 0, 5, 12 and 18.
  layout.carets.reserve(line.size() + 1);
  layout.cluster_starts.assign(line.size(), true);
  int32_t penX = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    layout.carets.push_back(penX);
    int32_t width = 0;
    int32_t height = 0;
    // Measuring comes before the lookup because an overriding font may make the glyph while
    // measuring it.
    Measure_Text(state, line.substr(i, 1), width, height);
    const Glyph *const glyph = Glyph_To_Draw(static_cast<char32_t>(line[i]));
    if (glyph != nullptr) {
      const auto x = penX + static_cast<int32_t>(std::trunc(static_cast<float>(glyph->x_offset) * state.scale_x));
      const auto y = static_cast<int32_t>(std::trunc(static_cast<float>(glyph->y_offset) * state.scale_y));
      layout.glyphs.push_back({glyph, x, y, penX, width, i});
    }
    penX += width;
  }
  layout.carets.push_back(penX);
  layout.width = penX;
}

void Base_font::Lay_Out(Draw_context *const context, const Draw_state &state, const float x, const float y,
                        const std::wstring_view text, const bool replaceMissing, float &widest,
                        float &penY) const {
  const float lineStep = state.scale_y * static_cast<float>(line_height);
  float penX = x;
  penY = y;
  for (const wchar_t character : text) {
    if (character == LINE_FEED) {
      // The line's width is taken before the pen returns to x; the last line, which no line feed
      // ends, is counted after the loop.
      widest = std::max(widest, penX - x);
      penY += lineStep;
      penX = x;
      continue;
    }
    if (character == CARRIAGE_RETURN) {
      penY += lineStep;
      continue;
    }
    const auto code = static_cast<char32_t>(character);
    const Glyph *const glyph = Glyph_To_Draw(code);
    if (glyph == nullptr) {
      if (replaceMissing) {
        Lay_Out_Missing(code, state, penX, penY);
      }
      continue;
    }
    // A glyph without an image draws nothing but still moves the pen.
    if (context != nullptr && glyph->Has_Image()) {
      context->Draw_Glyph(glyph->image,
                          static_cast<int32_t>(penX + std::trunc(static_cast<float>(glyph->x_offset) * state.scale_x)),
                          static_cast<int32_t>(penY + std::trunc(static_cast<float>(glyph->y_offset) * state.scale_y)),
                          state.scale_x, state.scale_y, state.colour);
    }
    // Advances round up to whole pixels, glyph by glyph: 7 at scale 1.5 is 10.5 and moves the pen
    // 11. Offsets are cut toward zero instead.
    penX += std::ceil(static_cast<float>(glyph->advance_x) * state.scale_x);
    penY += std::ceil(static_cast<float>(glyph->advance_y) * state.scale_y);
  }
  widest = std::max(widest, penX - x);
}

// A character the font lacks still takes room when measured, so that a box
// sized by the measure never overlaps what follows.
void Base_font::Lay_Out_Missing(const char32_t code, const Draw_state &state, float &penX, float &penY) const {
  // With the option on, code 233 is measured as "-233-", five characters; otherwise as a single
  // question mark. Replacement characters the font lacks add nothing.
  const std::wstring replacement = display.Options().show_missing_glyphs.Get() != 0
                                       ? L"-" + std::to_wstring(static_cast<uint32_t>(code)) + L"-"
                                       : std::wstring(L"?");
  for (const wchar_t character : replacement) {
    const Glyph *const glyph = Find_Glyph(static_cast<char32_t>(character));
    if (glyph != nullptr) {
      penX += std::ceil(static_cast<float>(glyph->advance_x) * state.scale_x);
      penY += std::ceil(static_cast<float>(glyph->advance_y) * state.scale_y);
    }
  }
}
