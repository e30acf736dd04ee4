#pragma once

#include "v/Font_System/Base_font.h"
#include "v/Rasteriser/DirectX_8/Colour.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class Fallback_faces;
class Installed_font;
struct FT_FaceRec_;
struct hb_font_t;
namespace Text_runs {
struct Run;
}

// A font described by a ".TTF" file (glyph size, character set, typeface
// file). A glyph is rendered from the typeface into the font's atlas the
// first time a text drawn or measured holds its character, so that a font
// costs only the characters shown with it; text is drawn top-left aligned
// into the rest of the view from the pen, clipped there, in the state's
// colour made opaque, at the font's own size. A character the typeface
// lacks is rendered from an installed font that has it, chosen for the
// character set's language, at the same size on the same baseline; one that
// no font has is drawn as a hollow box. A line that holds text which
// joins, reorders, stacks or reads right to left is shaped, each run of a
// script with the face that draws it, and its runs are shown in the order
// the bidirectional algorithm gives; other text is drawn glyph by glyph.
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
  // The state's scale is not used.
  void Lay_Out_Line(const Draw_state &state, std::wstring_view line, Line_layout &layout) override;

  // False, with Error saying why, when the font could not be made.
  bool Created() const { return error.empty(); }
  const std::string &Error() const { return error; }
  uint32_t Error_Line() const { return errorLine; }
  const std::string &Typeface() const { return typeface; }

 private:
  bool Read_Description(const std::string &fileName);
  bool Use_Size() const;
  // Enters the glyph of the code with its image placed in the atlas, from
  // the typeface or else from an installed font that has it; false when
  // none has or it does not fit.
  bool Render_Glyph(char32_t code);
  bool Render_From(FT_FaceRec_ *face, char32_t code);
  // Enters the glyph of that index in the face under the key.
  bool Render_Index(FT_FaceRec_ *face, uint32_t index, char32_t key);
  // Enters the missing mark: a hollow box standing on the baseline.
  void Add_Missing_Mark();
  // Renders the glyphs of the text's characters met for the first time.
  void Meet_Characters(std::wstring_view text);
  void Meet_Character(wchar_t character, bool &sized);

  // A face text is shaped with, and the shaper's view of it at this
  // font's size.
  struct Shaping_face {
    std::shared_ptr<Installed_font> face;
    hb_font_t *shaper = nullptr;
  };
  // Lines already shaped come from shapedLines.
  void Shape_Line(std::wstring_view line, Line_layout &layout);
  void Shape_New_Line(std::wstring_view line, Line_layout &layout);
  // The faces of the line's characters as places in shapingFaces: a mark
  // or joiner stays with the face of the character it follows.
  std::vector<uint8_t> Faces_Of(std::wstring_view line);
  uint8_t Face_For(char32_t code);
  uint8_t Slot_Of(const std::shared_ptr<Installed_font> &face);
  // Lays out the part [start, end) of the run, all in one face, from the
  // pen (in 64ths of a pixel), noting each character's cluster.
  void Shape_Part(const std::vector<uint32_t> &codes, const Text_runs::Run &run, size_t start, size_t end,
                  uint8_t slot, int64_t &pen, Line_layout &layout, std::vector<size_t> &clusterOf);
  const Glyph *Shaped_Glyph(uint8_t slot, uint32_t index);
  void Draw_Shaped(Draw_context &context, std::wstring_view text, Colour colour);
  void Measure_Shaped(std::wstring_view text, int32_t &width, int32_t &height);

  int32_t glyphWidth = 0;
  std::string locale;
  std::string typeface;
  std::shared_ptr<Installed_font> installed;
  // The language installed fonts are chosen for; empty for the system's.
  std::string fallbackLanguage;
  // Taken when the typeface first lacks a character.
  std::shared_ptr<Fallback_faces> fallbacks;
  // Characters no face has (or the atlas had no room for), so that they are
  // looked for once only.
  std::set<char32_t> absent;
  std::vector<Shaping_face> shapingFaces;
  // Glyphs are never dropped once met, so the layouts kept stay valid.
  std::unordered_map<std::wstring, Line_layout> shapedLines;
  std::string error;
  uint32_t errorLine = 0;
};
