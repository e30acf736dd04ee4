/*
 * Turns a font description and a typeface into glyph images in an atlas, and draws, measures and
 * lays out text with them. The constructor reads the description, acquires the face, sets its size
 * and adds the missing mark; other glyphs are rendered as texts bring new characters. Drawing,
 * measuring and layout first ask whether the text needs shaping: if so the shaping methods take
 * over, otherwise its characters are met before their glyphs are used. Installed faces are shared
 * with fonts of other sizes, so the size has to be set again before a glyph is rendered.
 */
#include "v/Font_System/TrueType_Font.h"

#include "core/Random_access_file.h"
#include "v/Font_System/Fallback_faces.h"
#include "v/Font_System/Font_file_reader.h"
#include "v/Font_System/Installed_font.h"
#include "v/Font_System/Text_runs.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Draw_context.h"
#include "v/Structures/Draw_state.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The character sets a description may name. Every text is wide and the
// typeface maps it; the set only chooses the language of the installed
// fonts a character the typeface lacks is drawn from.
constexpr std::array<const char *, 5> LOCALES = {"ANSI", "CHINESE_BIG5", "SHIFTJIS", "THAI", "JOHAB"};
// Glyph sizes beyond this are no interface text and would not fit the atlas.
constexpr int32_t MAX_GLYPH_SIDE = 256;

// Gives all four sides in pixels and passes the depth range through, so that a change of viewport
// alters the area drawn to and leaves depth as it was.
Screen_rect Pixel_Rect(const int32_t left, const int32_t top, const int32_t width, const int32_t height,
                       const float minDepth, const float maxDepth) {
  Screen_rect rect;
  rect.flags = Screen_rect::X_IN_PIXELS | Screen_rect::Y_IN_PIXELS | Screen_rect::WIDTH_IN_PIXELS |
               Screen_rect::HEIGHT_IN_PIXELS | Screen_rect::DEFAULT_FLAGS;
  rect.x = static_cast<float>(left);
  rect.y = static_cast<float>(top);
  rect.width = static_cast<float>(width);
  rect.height = static_cast<float>(height);
  rect.minDepth = minDepth;
  rect.maxDepth = maxDepth;
  return rect;
}

}  // namespace

Truetype_font::Truetype_font(Display_system &display, const std::string &fileName) : Base_font(display) {
  // Each failure from here on fills in error and returns, which is what makes Created false; the
  // steps after it are skipped because they rely on the earlier ones.
  if (dynamic_cast<DirectX_8::Driver *>(display.Driver()) == nullptr) {
    error = "TrueType text needs the drawing device";
    return;
  }
  if (!Read_Description(fileName)) {
    return;
  }
  const std::string faceFile = Font_file_reader::Same_Word(typeface, "ANY") ? DEFAULT_TYPEFACE : typeface;
  installed = Installed_font::Acquire(faceFile, error);
  if (installed == nullptr) {
    return;
  }
  // Faces are shared between sizes: each font sets its own before rendering.
  if (!Use_Size()) {
    error = "the typeface has no size " + std::to_string(line_height);
    return;
  }
  fallbackLanguage = Fallback_faces::Language_Of(locale);
  // This has to follow Use_Size, as the mark is placed by the ascender of the face at its current
  // size.
  Add_Missing_Mark();
  Finish_Glyphs();
}

Truetype_font::~Truetype_font() {
  // The shapers are made in Slot_Of and belong to this font alone. The body runs before the
  // members are destroyed, so the faces in shapingFaces are still held while their shapers go.
  for (const Shaping_face &shaping : shapingFaces) {
    hb_font_destroy(shaping.shaper);
  }
}

bool Truetype_font::Read_Description(const std::string &fileName) {
  Random_access_file file;
  if (!file.Open(std::wstring(fileName.begin(), fileName.end()), false)) {
    error = "the file does not open";
    return false;
  }
  Font_file_reader reader(file.Get_Data());
  // The chain stops at the first word or number that does not fit, so the order of the entries in
  // the description is fixed: width, height, locale, typeface.
  const bool sized = reader.Expect("glyph_width") && reader.Next_Integer(glyphWidth) &&
                     reader.Expect("glyph_height") && reader.Next_Integer(line_height);
  // A width of 0 is allowed, unlike a height of 0: FreeType then takes the height for both sides.
  if (sized && (line_height <= 0 || line_height > MAX_GLYPH_SIDE || glyphWidth < 0 || glyphWidth > MAX_GLYPH_SIDE)) {
    reader.Fail("the glyph size is outside 1 to " + std::to_string(MAX_GLYPH_SIDE));
  }
  const bool named = sized && reader.Expect("locale") && reader.Next(locale);
  if (named && std::none_of(LOCALES.begin(), LOCALES.end(),
                            [this](const char *name) { return Font_file_reader::Same_Word(locale, name); })) {
    reader.Fail("unknown locale \"" + locale + "\"");
  }
  const bool read = named && reader.Expect("typeface") && reader.Next(typeface);
  // An error the reader has noted comes first, since it is more exact than the general message
  // below.
  if (!reader.Error().empty()) {
    error = reader.Error();
    errorLine = reader.Line();
    return false;
  }
  if (!read) {
    error = "the description is incomplete";
    errorLine = reader.Line();
    return false;
  }
  return true;
}

bool Truetype_font::Use_Size() const {
  return FT_Set_Pixel_Sizes(installed->Face(), static_cast<FT_UInt>(glyphWidth), static_cast<FT_UInt>(line_height)) ==
         0;
}

bool Truetype_font::Render_Glyph(const char32_t code) {
  // Index 0 is the face's own missing glyph, so it counts as not having the character and the
  // search moves on to the installed fonts.
  if (FT_Get_Char_Index(installed->Face(), code) != 0) {
    return Render_From(installed->Face(), code);
  }
  if (fallbacks == nullptr) {
    fallbacks = Fallback_faces::Acquire();
  }
  const std::shared_ptr<Installed_font> other = fallbacks->Face_For(code, fallbackLanguage);
  // Faces are shared between sizes: this font's size is set on it first.
  return other != nullptr &&
         FT_Set_Pixel_Sizes(other->Face(), static_cast<FT_UInt>(glyphWidth), static_cast<FT_UInt>(line_height)) ==
             0 &&
         Render_From(other->Face(), code);
}

bool Truetype_font::Render_From(FT_Face face, const char32_t code) {
  const FT_UInt index = FT_Get_Char_Index(face, code);
  return index != 0 && Render_Index(face, index, code);
}

// The glyph stands on the typeface's baseline whichever face drew it.
bool Truetype_font::Render_Index(FT_Face face, const uint32_t index, const char32_t key) {
  // The rendered image lives in the face's single glyph slot and is overwritten by the next load,
  // so it is copied out below.
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) {
    return false;
  }
  const int32_t ascender = static_cast<int32_t>(installed->Face()->size->metrics.ascender >> 6);
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap &coverage = slot->bitmap;
  // Advances come in 64ths of a pixel and are rounded to the nearest: 672 (10.5 pixels) gives 704
  // >> 6 = 11, while 671 gives 10.
  const auto advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
  Bitmap image;
  // A space has an empty bitmap; it is still entered, without an image, so that its advance moves
  // the pen.
  const bool drawn = coverage.width > 0 && coverage.rows > 0 && coverage.pixel_mode == FT_PIXEL_MODE_GRAY &&
                     image.Allocate(coverage.width, coverage.rows, Pixel_format::Colour_32(true));
  if (drawn) {
    for (uint32_t y = 0; y < coverage.rows; ++y) {
      // Rows lie pitch bytes apart, which can be more than the width, and pitch is signed, hence
      // the signed offset.
      const uint8_t *const row = coverage.buffer + static_cast<ptrdiff_t>(y) * coverage.pitch;
      for (uint32_t x = 0; x < coverage.width; ++x) {
        // Coverage becomes the alpha of a white pixel, so 128 is stored as 0x80FFFFFF and the
        // colour is left to the drawing call.
        image.Set_Pixel(x, y, Colour((static_cast<uint32_t>(row[x]) << 24) | 0x00FFFFFFu));
      }
    }
  }
  const Bitmap *const shown = drawn ? &image : nullptr;
  const int32_t x = drawn ? slot->bitmap_left : 0;
  // bitmap_top counts up from the baseline but offsets count down from the top of the line: with
  // an ascender of 15 and a bitmap_top of 11 the image starts 4 pixels down.
  const int32_t y = drawn ? ascender - slot->bitmap_top : 0;
  return Add_Glyph_To_Atlas(key, shown, x, y, advance, 0);
}

// As tall as a capital and half an em wide, outlined a sixteenth of the
// size thick, so that it reads as a character at every size.
void Truetype_font::Add_Missing_Mark() {
  const int32_t ascender = static_cast<int32_t>(installed->Face()->size->metrics.ascender >> 6);
  // At a line height of 20 the box is 14 high and 10 wide with a stroke of 1, and a side gap of 2
  // makes the advance 14. The minimum of 3 leaves a hollow pixel inside even at the smallest
  // sizes.
  const int32_t height = std::max(3, line_height * 7 / 10);
  const int32_t width = std::max(3, line_height / 2);
  const int32_t stroke = std::max(1, line_height / 16);
  Bitmap box;
  if (!box.Allocate(static_cast<uint32_t>(width), static_cast<uint32_t>(height), Pixel_format::Colour_32(true))) {
    return;
  }
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const bool edge = x < stroke || y < stroke || x >= width - stroke || y >= height - stroke;
      box.Set_Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y), Colour(edge ? 0xFFFFFFFFu : 0x00FFFFFFu));
    }
  }
  const int32_t side = std::max(1, line_height / 10);
  Add_Glyph(MISSING_MARK, &box, side, std::max(0, ascender - height), width + 2 * side, 0);
}

void Truetype_font::Meet_Characters(const std::wstring_view text) {
  // Shared by the whole text, so the size is set once at the first new character, and not at all
  // when every character is already known.
  bool sized = false;
  for (const wchar_t character : text) {
    Meet_Character(character, sized);
  }
}

void Truetype_font::Meet_Character(const wchar_t character, bool &sized) {
  const auto code = static_cast<char32_t>(character);
  if (character == L'\n' || character == L'\r' || Find_Glyph(code) != nullptr || absent.count(code) != 0) {
    return;
  }
  // A character skipped here is not put into absent, so it is tried again the next time it is met.
  if (!sized && !Use_Size()) {
    return;
  }
  sized = true;
  if (!Render_Glyph(code)) {
    absent.insert(code);
  }
}

void Truetype_font::Draw_Text(Draw_context &context, const Draw_state &state, const int32_t x, const int32_t y,
                              const std::wstring_view text) {
  Rasteriser_driver *const driver = context.Driver();
  if (driver == nullptr) {
    return;
  }
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  context.Get_Pixel_Rect(left, top, width, height);
  // The rectangle runs from the pen to the far corner of the view: a view at 100 that is 200 wide,
  // with x = 50, leaves 150 to 300.
  const int32_t textLeft = left + x;
  const int32_t textTop = top + y;
  const int32_t right = left + width;
  const int32_t bottom = top + height;
  if (textLeft >= right || textTop >= bottom) {
    return;
  }
  const bool shaped = Text_runs::Needs_Shaping(text);
  if (!shaped) {
    // New glyphs are rendered and the atlas updated before the first one is drawn; shaped text
    // does the same line by line in Draw_Shaped.
    Meet_Characters(text);
    Update_Atlas();
  }
  // Glyphs are cut to the text's rectangle by drawing them into a viewport
  // of just that rectangle.
  const int32_t oldLeft = static_cast<int32_t>(driver->Viewport_Left());
  // The old viewport is kept because both ways out below must put it back, or later drawing would
  // stay confined to this text's rectangle.
  const int32_t oldTop = static_cast<int32_t>(driver->Viewport_Top());
  const int32_t oldWidth = static_cast<int32_t>(driver->Viewport_Width());
  const int32_t oldHeight = static_cast<int32_t>(driver->Viewport_Height());
  const float minDepth = driver->Viewport_Min_Depth();
  const float maxDepth = driver->Viewport_Max_Depth();
  driver->Set_Viewport_Rect(Pixel_Rect(textLeft, textTop, right - textLeft, bottom - textTop, minDepth, maxDepth));
  Colour colour = state.colour;
  colour.argb |= 0xFF000000u;
  if (shaped) {
    Draw_Shaped(context, text, colour);
    driver->Set_Viewport_Rect(Pixel_Rect(oldLeft, oldTop, oldWidth, oldHeight, minDepth, maxDepth));
    return;
  }
  // The pen starts at zero because the viewport already begins at the text's corner; adding x and
  // y here would shift the text twice.
  int32_t penX = 0;
  int32_t penY = 0;
  for (const wchar_t character : text) {
    if (character == L'\n') {
      penX = 0;
      penY += line_height;
      continue;
    }
    if (character == L'\r') {
      continue;
    }
    const Glyph *const glyph = Glyph_To_Draw(static_cast<char32_t>(character));
    if (glyph == nullptr) {
      continue;
    }
    if (glyph->Has_Image()) {
      context.Draw_Glyph(glyph->image, penX + glyph->x_offset, penY + glyph->y_offset, 1.0f, 1.0f, colour);
    }
    // The pen moves on for glyphs without an image too, which is how spaces get their width.
    penX += glyph->advance_x;
  }
  driver->Set_Viewport_Rect(Pixel_Rect(oldLeft, oldTop, oldWidth, oldHeight, minDepth, maxDepth));
}

void Truetype_font::Measure_Text(const Draw_state &state, const std::wstring_view text, int32_t &width,
                                 int32_t &height) {
  if (Text_runs::Needs_Shaping(text)) {
    Measure_Shaped(text, width, height);
    return;
  }
  Meet_Characters(text);
  // Draw_Text draws at a scale of 1 whatever the state says, so the measure has to ignore the
  // scale to agree with it.
  Draw_state unscaled = state;
  unscaled.scale_x = 1.0f;
  unscaled.scale_y = 1.0f;
  Base_font::Measure_Text(unscaled, text, width, height);
}

void Truetype_font::Lay_Out_Line(const Draw_state &state, const std::wstring_view line, Line_layout &layout) {
  if (Text_runs::Needs_Shaping(line)) {
    Shape_Line(line, layout);
  } else {
    Meet_Characters(line);
    Draw_state unscaled = state;
    unscaled.scale_x = 1.0f;
    unscaled.scale_y = 1.0f;
    Base_font::Lay_Out_Line(unscaled, line, layout);
  }
  // Matches Draw_Text, which forces the colour's alpha to full.
  layout.opaque = true;
  Update_Atlas();
}
