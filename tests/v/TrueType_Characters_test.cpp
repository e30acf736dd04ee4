#include "Driver_Fixture.h"
#include "Gl_Display.h"
#include "Texture_Files.h"

#include "platform/Window.h"
#include "v/Font_System/Font_manager.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Draw_context.h"
#include "v/Structures/Draw_state.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace truetype_characters_test {

namespace {

// Characters beyond the single-byte set that the DejaVu face has: Latin
// Extended-A, Greek and Cyrillic.
constexpr const wchar_t *LATIN_EXTENDED = L"\u0141\u017B";  // Ł Ż
constexpr const wchar_t *GREEK = L"\u03A9\u03BB";           // Ω λ
// A CJK ideograph the face lacks.
constexpr wchar_t NOT_IN_FACE = L'\u4E00';

std::string Face_Bytes() {
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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

  Texture_Files files;
  Font_reference *font = nullptr;
};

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
  EXPECT_EQ(Width(L"?"), Width(std::wstring(1, NOT_IN_FACE))) << "a character the face lacks measures as \"?\"";
  EXPECT_EQ(nullptr, font->font->Find_Glyph(static_cast<uint16_t>(NOT_IN_FACE)));
}

// Met glyphs fill the atlas; once it is full it doubles, as often as it
// must, and the glyphs already in it keep their places.
TEST_F(TrueType_Characters_Test, The_Atlas_Grows_When_Met_Glyphs_Fill_It) {
  Width(L"I");
  const Glyph &capital = *font->font->Find_Glyph('I');
  const uint32_t side = capital.piece.page_width;
  const float left = capital.piece.left;
  std::wstring cyrillic;
  for (wchar_t character = 0x0400; character < 0x0500; ++character) {
    cyrillic.push_back(character);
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
  EXPECT_EQ(huge->font->Glyph_Count(), found);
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

TEST_F(TrueType_Characters_Gl_Test, A_Character_The_Face_Lacks_Draws_Nothing) {
  const Bitmap picture =
      Draw([](Draw_context &c, void *) { c.Print_Plain_Text(4, 2, std::wstring(3, NOT_IN_FACE).c_str()); });
  int green = 0;
  Half(picture, true, green);
  EXPECT_EQ(0, green);
}

}  // namespace truetype_characters_test
