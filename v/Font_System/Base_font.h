#pragma once

#include "v/Font_System/Glyph.h"
#include "v/Font_System/Glyph_atlas.h"
#include "v/Font_System/Line_layout.h"

#include <array>
#include <cstdint>
#include <map>
#include <string_view>

class Bitmap;
class Display_system;
class Draw_context;
struct Draw_state;

// What every font offers: drawing and measuring text with a text state.
// Glyph images live in the font's own atlas, packed once the glyphs are in.
class Base_font {
 public:
  // The display (borrowed) must outlive the font.
  explicit Base_font(Display_system &display);
  virtual ~Base_font();
  Base_font(const Base_font &) = delete;
  Base_font &operator=(const Base_font &) = delete;

  // x and y are pixels from the top left of the context's view.
  virtual void Draw_Text(Draw_context &context, const Draw_state &state, int32_t x, int32_t y,
                         std::wstring_view text);
  // Width and height in pixels; a text of several lines is as wide as its
  // widest line. A font that makes its glyphs as it meets them makes those
  // of the text first.
  virtual void Measure_Text(const Draw_state &state, std::wstring_view text, int32_t &width, int32_t &height);
  // One line (no line break) as it is shown, with the caret's places; for
  // drawing it glyph by glyph in the current frame. A font that makes its
  // glyphs as it meets them makes those of the line first.
  virtual void Lay_Out_Line(const Draw_state &state, std::wstring_view line, Line_layout &layout);
  virtual void Release_Device_Objects();
  virtual void Recreate_Device_Objects();

  // Outside the characters: the glyph a font draws for a character that no
  // face has, where it has one.
  static constexpr char32_t MISSING_MARK = 0x110000;

  const Glyph *Find_Glyph(char32_t code) const;
  // Enters the glyph under its code, replacing an earlier one; its image
  // (four-byte, or none) reaches the atlas when the font packs it.
  void Add_Glyph(char32_t code, const Bitmap *bitmap, int32_t xOffset, int32_t yOffset, int32_t advanceX,
                 int32_t advanceY);
  size_t Glyph_Count() const { return glyphs.size(); }
  const std::map<char32_t, Glyph> &Glyphs() const { return glyphs; }

  int32_t Line_Height() const { return line_height; }
  int32_t Line_Advance_X() const { return line_advance_x; }

 protected:
  // Moves the collected images into the atlas and makes its texture.
  void Finish_Glyphs();
  // After Finish_Glyphs: enters the glyph with its image (four-byte, or
  // none) placed in the atlas at once. False, with no glyph entered, when
  // the image no longer fits the atlas.
  bool Add_Glyph_To_Atlas(char32_t code, const Bitmap *bitmap, int32_t xOffset, int32_t yOffset, int32_t advanceX,
                          int32_t advanceY);
  // Brings the atlas texture up to the glyphs added since it was made.
  void Update_Atlas();
  Glyph *Find_Glyph_To_Change(char32_t code);
  // The glyph the character is drawn with: its own, else the missing mark;
  // null when the font has neither.
  const Glyph *Glyph_To_Draw(char32_t code) const;

  int32_t line_height = 0;
  int32_t line_advance_x = 0;
  Display_system &display;

 private:
  // Lays the text out from (x, y); draws when context is given. Returns the
  // widest line's width reached and the pen's final y.
  void Lay_Out(Draw_context *context, const Draw_state &state, float x, float y, std::wstring_view text,
               bool replaceMissing, float &widest, float &penY) const;
  void Lay_Out_Missing(char32_t code, const Draw_state &state, float &penX, float &penY) const;
  // Keeps the quick table in step with the glyph entered (or gone) under the code.
  void Note_Glyph(char32_t code, Glyph *glyph);

  std::map<char32_t, Glyph> glyphs;
  // The glyphs of the first 256 codes, which nearly every text is made of,
  // found without a search: text is laid out glyph by glyph every frame.
  static constexpr size_t QUICK_CODES = 256;
  std::array<Glyph *, QUICK_CODES> quickGlyphs{};
  std::map<char32_t, Bitmap> pendingImages;
  Glyph_atlas atlas;
};
