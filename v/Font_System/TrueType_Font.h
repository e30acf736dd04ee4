#pragma once

#include "v/Font_System/Base_font.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

class Installed_font;

// A font described by a ".TTF" file (glyph size, character set, typeface
// file). A glyph is rendered from the typeface into the font's atlas the
// first time a text drawn or measured holds its character, so that a font
// costs only the characters shown with it; text is drawn top-left aligned
// into the rest of the view from the pen, clipped there, in the state's
// colour made opaque, at the font's own size.
class Truetype_font : public Base_font {
 public:
  // Stands in for a typeface of "ANY", which leaves the choice to us.
  static constexpr const char *DEFAULT_TYPEFACE = "Fonts\\DejaVuSans.ttf";
  Truetype_font(Display_system &display, const std::string &fileName);
  ~Truetype_font() override;

  void Draw_Text(Draw_context &context, const Draw_state &state, int32_t x, int32_t y,
                 std::wstring_view text) override;
  // The state's scale is not used.
  void Measure_Text(const Draw_state &state, std::wstring_view text, int32_t &width, int32_t &height) override;

  // False, with Error saying why, when the font could not be made.
  bool Created() const { return error.empty(); }
  const std::string &Error() const { return error; }
  uint32_t Error_Line() const { return errorLine; }
  const std::string &Typeface() const { return typeface; }

 private:
  bool Read_Description(const std::string &fileName);
  bool Use_Size() const;
  // Enters the glyph of the code with its image placed in the atlas; false
  // when the typeface has none or it does not fit.
  bool Render_Glyph(uint16_t code);
  // Renders the glyphs of the text's characters met for the first time, and
  // those of the text a missing character is measured as.
  void Meet_Characters(std::wstring_view text);
  // False when the character has no glyph, now or before.
  bool Meet_Character(wchar_t character, bool &sized);

  int32_t glyphWidth = 0;
  std::string locale;
  std::string typeface;
  std::shared_ptr<Installed_font> installed;
  // Characters the typeface lacks (or the atlas had no room for), so that
  // they are looked for once only.
  std::set<uint16_t> absent;
  std::string error;
  uint32_t errorLine = 0;
};
