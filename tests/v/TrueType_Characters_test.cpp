#include "Driver_Fixture.h"
#include "Gl_Display.h"
#include "Texture_Files.h"

#include "platform/Window.h"
#include "v/Font_System/Fallback_faces.h"
#include "v/Font_System/Font_manager.h"
#include "v/Font_System/Installed_font.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Draw_context.h"
#include "v/Structures/Draw_state.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace truetype_characters_test {

namespace {

// Characters beyond the single-byte set that the DejaVu face has: Latin
// Extended-A, Greek and Cyrillic.
constexpr const wchar_t *LATIN_EXTENDED = L"\u0141\u017B";  // Ł Ż
constexpr const wchar_t *GREEK = L"\u03A9\u03BB";           // Ω λ
// Characters the face lacks that the CJK font scripts/setup installs has:
// an ideograph, a kana and a Hangul syllable.
constexpr std::array<wchar_t, 3> CJK = {L'\u6211', L'\u3042', L'\uD55C'};  // 我 あ 한
constexpr const char *CJK_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr const char *NO_CJK_FONT = "needs the CJK font scripts/setup installs (fonts-wqy-microhei)";
constexpr const char *DEVANAGARI_FONT = "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf";
constexpr const char *NO_DEVANAGARI_FONT = "needs the Devanagari font scripts/setup installs (fonts-lohit-deva)";
// A private-use code point no font has.
constexpr wchar_t IN_NO_FONT = static_cast<wchar_t>(0x10FFFD);

std::string Face_Bytes(const char *file = "DejaVuSans.ttf") {
  std::ifstream in(std::string("/usr/share/fonts/truetype/dejavu/") + file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Has_Cjk_Font() { return std::filesystem::exists(CJK_FONT); }

void Write_Font(const Texture_Files &files, const int height) {
  files.Write("Fonts/DejaVuSans.ttf", Face_Bytes());
  files.Write("Sans.TTF", "glyph_width 0\nglyph_height " + std::to_string(height) +
                              "\nlocale ANSI\ntypeface Fonts\\DejaVuSans.ttf\n");
}

class TrueType_Characters_Test : public Driver_Fixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.Mounted());
    Write_Font(files, 20);
    Make_Driver(800, 600);
    font = display->Fonts().Load("Sans");
    ASSERT_NE(nullptr, font);
  }

  int32_t Width(const std::wstring &text) {
    int32_t width = 0;
    int32_t height = 0;
    font->font->Measure_Text(Draw_state{}, text, width, height);
    return width;
  }

  Line_layout Layout(const std::wstring &line) {
    Line_layout layout;
    font->font->Lay_Out_Line(Draw_state{}, line, layout);
    return layout;
  }

  Texture_Files files;
  Font_reference *font = nullptr;
};

// The top of a character's image below the top of a line, as FreeType
// renders it from the face at the size, standing on the baseline of a face
// whose ascender is the one given.
int32_t Image_Top(FT_Face face, const char32_t character, const int32_t size, const int32_t ascender) {
  EXPECT_EQ(0, FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)));
  EXPECT_EQ(0, FT_Load_Char(face, character, FT_LOAD_RENDER));
  return ascender - face->glyph->bitmap_top;
}

}  // namespace

TEST_F(TrueType_Characters_Test, Characters_Are_Measured_With_Their_Own_Glyphs_Made_When_First_Met) {
  for (const std::wstring &text : {std::wstring(L"Ab"), std::wstring(LATIN_EXTENDED), std::wstring(GREEK)}) {
    EXPECT_EQ(nullptr, font->font->Find_Glyph(static_cast<uint16_t>(text[0]))) << "not made before it is met";
    const int32_t width = Width(text);
    int32_t advances = 0;
    for (const wchar_t character : text) {
      const Glyph *const glyph = font->font->Find_Glyph(static_cast<uint16_t>(character));
      ASSERT_NE(nullptr, glyph) << static_cast<int>(character);
      EXPECT_TRUE(glyph->Has_Image());
      advances += glyph->advance_x;
    }
    EXPECT_EQ(advances, width);
    EXPECT_GT(width, 10);
  }
}

// Measured text counts them at their own width, and they stand on the
// face's baseline.
TEST_F(TrueType_Characters_Test, Characters_The_Face_Lacks_Come_From_An_Installed_Font_That_Has_Them) {
  if (!Has_Cjk_Font()) {
    GTEST_SKIP() << NO_CJK_FONT;
  }
  Width(L"H");
  const Glyph &capital = *font->font->Find_Glyph('H');
  const int32_t baseline = capital.y_offset + capital.height;
  for (const wchar_t character : CJK) {
    SCOPED_TRACE(static_cast<int>(character));
    const int32_t width = Width(std::wstring(L"A") + character + L"B");
    const Glyph *const glyph = font->font->Find_Glyph(static_cast<char32_t>(character));
    ASSERT_NE(nullptr, glyph);
    EXPECT_TRUE(glyph->Has_Image());
    EXPECT_GE(glyph->advance_x, 16) << "as wide as the size, not as a box";
    EXPECT_EQ(Width(L"A") + glyph->advance_x + Width(L"B"), width);
    EXPECT_LE(std::abs(glyph->y_offset + glyph->height - baseline), 4);
    EXPECT_GE(glyph->y_offset, -1);
  }
}

// At 30 pixels the CJK font's ascender is a pixel above DejaVu's: its
// glyph is placed by DejaVu's, so that both stand on the one baseline.
TEST_F(TrueType_Characters_Test, A_Fallback_Glyph_Stands_On_The_Baseline_Of_The_Fonts_Own_Face) {
  if (!Has_Cjk_Font()) {
    GTEST_SKIP() << NO_CJK_FONT;
  }
  constexpr int32_t SIZE = 30;
  files.Write("Big.TTF", "glyph_width 0\nglyph_height 30\nlocale ANSI\ntypeface Fonts\\DejaVuSans.ttf\n");
  Font_reference *const big = display->Fonts().Load("Big");
  ASSERT_NE(nullptr, big);
  int32_t width = 0;
  int32_t height = 0;
  big->font->Measure_Text(Draw_state{}, std::wstring(1, CJK[0]), width, height);
  const Glyph *const glyph = big->font->Find_Glyph(CJK[0]);
  ASSERT_NE(nullptr, glyph);
  std::string error;
  const std::shared_ptr<Installed_font> own = Installed_font::Acquire("Fonts\\DejaVuSans.ttf", error);
  const std::shared_ptr<Installed_font> other = Fallback_faces::Acquire()->Face_For(CJK[0], "");
  ASSERT_NE(nullptr, own) << error;
  ASSERT_NE(nullptr, other);
  ASSERT_EQ(0, FT_Set_Pixel_Sizes(own->Face(), 0, SIZE));
  const auto ownAscender = static_cast<int32_t>(own->Face()->size->metrics.ascender >> 6);
  ASSERT_EQ(0, FT_Set_Pixel_Sizes(other->Face(), 0, SIZE));
  ASSERT_NE(ownAscender, static_cast<int32_t>(other->Face()->size->metrics.ascender >> 6))
      << "the faces must differ for the test to tell";
  EXPECT_EQ(Image_Top(other->Face(), CJK[0], SIZE, ownAscender), glyph->y_offset);
}

// Written क then ि, shown ि then क: the consonant's own glyph moves right
// of the sign, and both are one cluster the caret goes round whole. स्त
// is a conjunct: no virama shows between its letters.
TEST_F(TrueType_Characters_Test, A_Vowel_Sign_Written_After_Its_Consonant_Is_Shown_Before_It) {
  if (!std::filesystem::exists(DEVANAGARI_FONT)) {
    GTEST_SKIP() << NO_DEVANAGARI_FONT;
  }
  const Line_layout ka = Layout(L"\u0915");
  const Line_layout ki = Layout(L"\u0915\u093F");
  ASSERT_EQ(1u, ka.glyphs.size());
  ASSERT_EQ(2u, ki.glyphs.size());
  EXPECT_EQ(ka.glyphs[0].glyph, ki.glyphs[1].glyph);
  EXPECT_NE(ka.glyphs[0].glyph, ki.glyphs[0].glyph);
  EXPECT_EQ(0, ki.glyphs[0].pen_x);
  EXPECT_GT(ki.glyphs[1].pen_x, 2);
  EXPECT_EQ((std::vector<int32_t>{0, ki.width / 2, ki.width}), ki.carets);
  EXPECT_EQ(ki.width, Width(L"\u0915\u093F"));
  EXPECT_LT(Layout(L"\u0938\u094D\u0924").glyphs.size(), 3u);
}

// مرحبا is shown from its last letter at the left to its first at the
// right, its letters in their joined forms; the caret after the last
// letter typed stands at the left end, and each caret place lies left of
// the one before.
TEST_F(TrueType_Characters_Test, Arabic_Is_Joined_And_Shown_Right_To_Left_With_The_Caret_Moving_Left) {
  const std::wstring word = L"\u0645\u0631\u062D\u0628\u0627";
  const Line_layout shown = Layout(word);
  ASSERT_EQ(5u, shown.glyphs.size());
  for (size_t i = 0; i < shown.glyphs.size(); ++i) {
    EXPECT_EQ(4 - i, shown.glyphs[i].index);
    EXPECT_NE(Layout(word.substr(4 - i, 1)).glyphs[0].glyph, shown.glyphs[i].glyph) << "not the lone letter";
  }
  ASSERT_EQ(6u, shown.carets.size());
  EXPECT_EQ(shown.width, shown.carets[0]);
  EXPECT_EQ(0, shown.carets[5]);
  for (size_t i = 1; i < shown.carets.size(); ++i) {
    EXPECT_LT(shown.carets[i], shown.carets[i - 1]) << i;
  }
  EXPECT_EQ(shown.width, Width(word));
}

// Characters beyond the 16 bits of the single-byte and CJK sets too: a
// code point no font has, a half of a surrogate pair and a number past the
// last code point are measured as the mark, which the atlas holds once.
TEST_F(TrueType_Characters_Test, A_Character_No_Font_Has_Is_Measured_As_The_Missing_Mark) {
  const Glyph *const mark = font->font->Find_Glyph(Base_font::MISSING_MARK);
  ASSERT_NE(nullptr, mark);
  EXPECT_TRUE(mark->Has_Image());
  EXPECT_GT(mark->advance_x, mark->width);
  const size_t glyphs = font->font->Glyph_Count();
  for (const wchar_t character : {IN_NO_FONT, static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110001)}) {
    SCOPED_TRACE(static_cast<int>(character));
    EXPECT_EQ(mark->advance_x, Width(std::wstring(1, character)));
    EXPECT_EQ(2 * mark->advance_x, Width(std::wstring(2, character)));
  }
  EXPECT_EQ(glyphs, font->font->Glyph_Count());
}

// Ѡ is in DejaVu Sans and in the CJK font, not in DejaVu Sans Mono: a
// Mono font for Traditional Chinese draws it from the CJK font, one for
// Thai (which neither covers) from DejaVu Sans.
TEST_F(TrueType_Characters_Test, The_Fonts_Character_Set_Chooses_Among_Installed_Fonts_That_Have_The_Character) {
  if (!Has_Cjk_Font()) {
    GTEST_SKIP() << NO_CJK_FONT;
  }
  files.Write("Fonts/DejaVuSansMono.ttf", Face_Bytes("DejaVuSansMono.ttf"));
  const std::wstring omega = L"\u0460";
  const auto glyph_of = [&](Font_reference *reference) {
    EXPECT_NE(nullptr, reference);
    int32_t width = 0;
    int32_t height = 0;
    reference->font->Measure_Text(Draw_state{}, omega, width, height);
    const Glyph *const glyph = reference->font->Find_Glyph(omega[0]);
    EXPECT_NE(nullptr, glyph);
    return glyph;
  };
  const Glyph *const sans = glyph_of(font);
  ASSERT_NE(nullptr, sans);
  for (const char *const locale : {"THAI", "CHINESE_BIG5"}) {
    SCOPED_TRACE(locale);
    files.Write(std::string(locale) + ".TTF", std::string("glyph_width 0\nglyph_height 20\nlocale ") + locale +
                                                  "\ntypeface Fonts\\DejaVuSansMono.ttf\n");
    const Glyph *const glyph = glyph_of(display->Fonts().Load(locale));
    ASSERT_NE(nullptr, glyph);
    const bool likeSans =
        glyph->width == sans->width && glyph->height == sans->height && glyph->advance_x == sans->advance_x;
    EXPECT_EQ(std::string(locale) == "THAI", likeSans);
  }
}

// Met glyphs fill the atlas; once it is full it doubles, as often as it
// must, and the glyphs already in it keep their places.
TEST_F(TrueType_Characters_Test, The_Atlas_Grows_When_Met_Glyphs_Fill_It) {
  Width(L"I");
  const Glyph &capital = *font->font->Find_Glyph('I');
  const uint32_t side = capital.piece.page_width;
  const float left = capital.piece.left;
  // The block's letters; its combining marks would make the line shaped.
  std::wstring cyrillic;
  for (wchar_t character = 0x0400; character < 0x0500; ++character) {
    if (character < 0x0483 || character > 0x0489) {
      cyrillic.push_back(character);
    }
  }
  Width(cyrillic);
  EXPECT_LT(side, capital.piece.page_width);
  EXPECT_EQ(left, capital.piece.left);
  const Glyph *const last = font->font->Find_Glyph(0x04FF);
  ASSERT_NE(nullptr, last);
  EXPECT_EQ(capital.piece.page_width, last->piece.page_width);
  EXPECT_EQ(capital.piece.material, last->piece.material);
}

// At the largest glyph size the atlas is full long before the single-byte
// set is: the glyphs it has no room for are not found, and every glyph
// found is one the font holds.
TEST_F(TrueType_Characters_Test, Glyphs_The_Full_Atlas_Has_No_Room_For_Are_Not_Found) {
  files.Write("Huge.TTF", "glyph_width 0\nglyph_height 256\nlocale ANSI\ntypeface Fonts\\DejaVuSans.ttf\n");
  Font_reference *const huge = display->Fonts().Load("Huge");
  ASSERT_NE(nullptr, huge);
  std::wstring latin;
  for (wchar_t character = 0x21; character < 0x100; ++character) {
    latin.push_back(character);
  }
  int32_t width = 0;
  int32_t height = 0;
  huge->font->Measure_Text(Draw_state{}, latin, width, height);
  size_t found = 0;
  for (uint16_t code = 0; code < 0x100; ++code) {
    if (const Glyph *const glyph = huge->font->Find_Glyph(code)) {
      ++found;
      EXPECT_GT(glyph->advance_x, 0) << code;
    }
  }
  EXPECT_GT(found, 0u);
  EXPECT_LT(found, latin.size());
  EXPECT_EQ(huge->font->Glyph_Count(), found + 1) << "and the missing mark";
}

namespace {

constexpr int32_t SIDE = 64;

class TrueType_Characters_Gl_Test : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.Mounted());
    Write_Font(files, 24);
    ASSERT_TRUE(Open_Gl_Display(window, options, services, SIDE, display, driver));
    state.font = display->Fonts().Load("Sans");
    ASSERT_NE(nullptr, state.font);
    state.colour = Colour(0xFF00FF00u);
  }

  // What the drawing leaves on the screen in its second frame.
  Bitmap Draw(void (*drawing)(Draw_context &, void *)) {
    Draw_context context(drawing, nullptr);
    const Screen_rect view = Screen_rect::Full_Screen();
    Bitmap picture;
    for (int frame = 0; frame < 2; ++frame) {
      EXPECT_TRUE(driver->begin_frame());
      context.Run(0, view, state, *display);
      driver->end_frame();
      if (frame == 0) {
        driver->present();
      }
    }
    EXPECT_TRUE(driver->Read_Back_Buffer(picture));
    driver->present();
    return picture;
  }

  static int Green_In(const Bitmap &picture, const uint32_t left, const uint32_t top, const uint32_t right,
                      const uint32_t bottom) {
    int green = 0;
    for (uint32_t y = top; y < bottom; ++y) {
      for (uint32_t x = left; x < right; ++x) {
        green += (picture.Get_Pixel(x, y).argb & 0x00FFFFFFu) == 0x00FF00u ? 1 : 0;
      }
    }
    return green;
  }

  // The pixels of the top or the bottom half, and how many are green.
  static std::vector<uint32_t> Half(const Bitmap &picture, const bool top, int &green) {
    std::vector<uint32_t> pixels;
    green = 0;
    for (uint32_t y = top ? 0 : SIDE / 2; y < (top ? SIDE / 2 : SIDE); ++y) {
      for (uint32_t x = 0; x < SIDE; ++x) {
        pixels.push_back(picture.Get_Pixel(x, y).argb & 0x00FFFFFFu);
        green += pixels.back() == 0x00FF00u ? 1 : 0;
      }
    }
    return pixels;
  }

  Texture_Files files;
  platform::Window window{"characters", SIDE, SIDE, false};
  platform::Registry registry;
  Engine_options options{registry};
  Test_services services;
  std::unique_ptr<Display_system> display;
  DirectX_8::Driver *driver = nullptr;
  Draw_state state;
};

}  // namespace

// Greek and the whole Cyrillic block, met in the middle of the frame after
// "II" was drawn, make the atlas grow; "II" then looks as it did before.
TEST_F(TrueType_Characters_Gl_Test, Glyphs_Met_While_Drawing_Show_And_Those_Met_Before_Are_Unchanged) {
  int green = 0;
  const std::vector<uint32_t> before =
      Half(Draw([](Draw_context &c, void *) { c.Print_Plain_Text(4, 2, L"II"); }), true, green);
  EXPECT_GT(green, 20);
  const uint32_t side = state.font->font->Find_Glyph('I')->piece.page_width;
  const Bitmap picture = Draw([](Draw_context &c, void *) {
    c.Print_Plain_Text(4, 2, L"II");
    std::wstring met = GREEK;
    for (wchar_t character = 0x0400; character < 0x0500; ++character) {
      met.push_back(character);
    }
    c.Print_Plain_Text(4, 34, met);
  });
  EXPECT_LT(side, state.font->font->Find_Glyph('I')->piece.page_width) << "the atlas grew";
  EXPECT_EQ(before, Half(picture, true, green));
  Half(picture, false, green);
  EXPECT_GT(green, 20);
}

TEST_F(TrueType_Characters_Gl_Test, Characters_The_Face_Lacks_Are_Drawn_From_An_Installed_Font) {
  if (!Has_Cjk_Font()) {
    GTEST_SKIP() << NO_CJK_FONT;
  }
  const Bitmap picture = Draw([](Draw_context &c, void *) {
    c.Print_Plain_Text(2, 2, std::wstring(1, CJK[0]));
    c.Print_Plain_Text(34, 2, std::wstring(1, CJK[1]));
    c.Print_Plain_Text(2, 34, std::wstring(1, CJK[2]));
  });
  const Glyph *const mark = state.font->font->Find_Glyph(Base_font::MISSING_MARK);
  ASSERT_NE(nullptr, mark);
  // Each character in its own quarter, wider than the mark would be.
  for (const auto &[left, top] : {std::pair{0u, 0u}, std::pair{32u, 0u}, std::pair{0u, 32u}}) {
    SCOPED_TRACE(left + top);
    EXPECT_GT(Green_In(picture, left, top, left + 32, top + 32), 20);
    const auto beyondMark = left + 2 + static_cast<uint32_t>(mark->x_offset + mark->width);
    EXPECT_GT(Green_In(picture, beyondMark, top, left + 32, top + 32), 4);
  }
  EXPECT_EQ(0, Green_In(picture, 32, 32, SIDE, SIDE));
}

// An outline with nothing inside, where the mark's glyph places it.
TEST_F(TrueType_Characters_Gl_Test, A_Character_No_Font_Has_Draws_A_Hollow_Box) {
  const Bitmap picture =
      Draw([](Draw_context &c, void *) { c.Print_Plain_Text(4, 2, std::wstring(1, IN_NO_FONT).c_str()); });
  const Glyph *const found = state.font->font->Find_Glyph(Base_font::MISSING_MARK);
  ASSERT_NE(nullptr, found);
  const Glyph &mark = *found;
  const auto left = static_cast<uint32_t>(4 + mark.x_offset);
  const auto top = static_cast<uint32_t>(2 + mark.y_offset);
  const auto right = left + static_cast<uint32_t>(mark.width);
  const auto bottom = top + static_cast<uint32_t>(mark.height);
  ASSERT_LE(bottom, static_cast<uint32_t>(SIDE));
  const int all = Green_In(picture, 0, 0, SIDE, SIDE);
  const int edges = all - Green_In(picture, left + 2, top + 2, right - 2, bottom - 2);
  EXPECT_EQ(all, Green_In(picture, left, top, right, bottom)) << "nothing outside the box";
  EXPECT_GE(edges, 2 * (mark.width + mark.height) - 4) << "the whole outline";
  EXPECT_EQ(0, Green_In(picture, left + 2, top + 2, right - 2, bottom - 2)) << "hollow";
}

}  // namespace truetype_characters_test
