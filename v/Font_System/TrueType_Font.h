#pragma once

#include "v/Font_System/Base_font.h"

#include <cstdint>
#include <memory>
#include <string>

class Installed_font;

// A font described by a ".TTF" file (glyph size, character set, typeface
// file). Its glyphs are rendered from the typeface once, at creation, into
// the font's atlas; text is drawn top-left aligned into the rest of the
// view from the pen, clipped there, in the state's colour made opaque, at
// the font's own size.
class Truetype_font : public Base_font {
 public:
  // Stands in for a typeface of "ANY", which leaves the choice to us.
  static constexpr const char *DEFAULT_TYPEFACE = "Fonts\\DejaVuSans.ttf";
  // The codes rendered: the printable part of the single-byte set.
  static constexpr uint16_t FIRST_CODE = 32;
  static constexpr uint16_t LAST_CODE = 255;

  Truetype_font(Display_system &display, const std::string &fileName);
  ~Truetype_font() override;

  void Draw_Text(Draw_context &context, const Draw_state &state, int32_t x, int32_t y,
                 std::wstring_view text) override;
  // The state's scale is not used.
  void Measure_Text(const Draw_state &state, std::wstring_view text, int32_t &width,
                    int32_t &height) const override;

  // False, with Error saying why, when the font could not be made.
  bool Created() const { return error.empty(); }
  const std::string &Error() const { return error; }
  uint32_t Error_Line() const { return errorLine; }
  const std::string &Typeface() const { return typeface; }

 private:
  bool Read_Description(const std::string &fileName);
  bool Render_Glyphs();

  int32_t glyphWidth = 0;
  std::string locale;
  std::string typeface;
  std::shared_ptr<Installed_font> installed;
  std::string error;
  uint32_t errorLine = 0;
};
