/*
 * Loads font descriptions, short texts that name a height, a locale and a typeface, through a
 * Font_manager and checks the outcome: a font, or null with the reason in Last_Error. Most tests
 * share a fixture that writes a real face into the test files and makes an 800 by 600 driver. One
 * test runs without the drawing device, and one draws through a Gl display and reads the picture
 * back. Both fixtures build their Font_manager on an open display and drop it in TearDown, while
 * that display still exists.
 */
#include "Driver_Fixture.h"
#include "Font_Fixture.h"
#include "Gl_Display.h"

#include "platform/Window.h"
#include "v/Font_System/Font_manager.h"
#include "v/Font_System/Installed_font.h"
#include "v/Font_System/TrueType_Font.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Draw_context.h"
#include "v/Structures/Draw_state.h"

#include <fstream>
#include <iterator>
#include <string>

namespace truetype_font_test {

namespace {

// A face from Debian's fonts-dejavu-core, which the setup script installs.
std::string Face_Bytes() {
  // A file that does not open gives an empty string here, not an error, so the driver fixture
  // asserts that the bytes are not empty.
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Description(const int height, const std::string &locale, const std::string &typeface) {
  return "glyph_width 0\nglyph_height " + std::to_string(height) + "\nlocale " + locale + "\ntypeface " + typeface +
         "\n";
}

class TrueType_Font_Test : public Driver_Fixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.Mounted());
    const std::string face = Face_Bytes();
    ASSERT_FALSE(face.empty());
    files.Write("Fonts/DejaVuSans.ttf", face);
    Make_Driver(800, 600);
    fonts = std::make_unique<Font_manager>(*display);
  }
  void TearDown() override { fonts.reset(); }

  Texture_Files files;
  std::unique_ptr<Font_manager> fonts;
};

TEST_F(TrueType_Font_Test, The_Five_Locales_Load_And_Any_Other_Is_Refused) {
  // "ANSI1" shows that a known name with something after it is not accepted.
  const std::pair<const char *, bool> cases[] = {{"ANSI", true},         {"chinese_big5", true}, {"SHIFTJIS", true},
                                                 {"Thai", true},         {"JOHAB", true},        {"ANSI1", false},
                                                 {"GREEK", false}};
  int n = 0;
  for (const auto &[locale, loads] : cases) {
    // A new file name for each case keeps a font loaded for an earlier case from answering for
    // this one.
    const std::string name = "Font" + std::to_string(n++) + ".TTF";
    files.Write(name, Description(15, locale, "Fonts\\DejaVuSans.ttf"));
    EXPECT_EQ(loads, fonts->Load(name) != nullptr) << locale;
    if (!loads) {
      EXPECT_EQ("unknown locale \"" + std::string(locale) + "\" (line 3)", fonts->Last_Error());
    }
  }
}

TEST_F(TrueType_Font_Test, Two_Descriptions_Share_One_Face_Until_Both_Are_Gone) {
  files.Write("Small.TTF", Description(15, "ANSI", "Fonts\\DejaVuSans.ttf"));
  // The same face as above, spelled with the other slash and in other case. It must still lead to
  // the one shared entry.
  files.Write("Large.TTF", Description(30, "ANSI", "fonts/dejavusans.TTF"));
  // The count is compared with its value before the loads, so faces registered elsewhere do not
  // disturb the test.
  const size_t before = Installed_font::Registry_Size();
  Font_reference *const small = fonts->Load("Small");
  Font_reference *const large = fonts->Load("Large");
  ASSERT_NE(nullptr, small);
  ASSERT_NE(nullptr, large);
  EXPECT_EQ(before + 1, Installed_font::Registry_Size());
  EXPECT_EQ(15, small->font->Line_Height());
  EXPECT_EQ(30, large->font->Line_Height());
  // Dropping the manager lets go of both fonts, and with the second one the shared face leaves the
  // registry.
  fonts.reset();
  EXPECT_EQ(before, Installed_font::Registry_Size());
}

TEST_F(TrueType_Font_Test, A_Description_That_Fails_Gives_No_Font_And_The_Reason) {
  const std::pair<std::string, std::string> cases[] = {
      {Description(15, "ANSI", "Fonts\\Missing.ttf"), "the typeface file \"Fonts\\Missing.ttf\" does not open"},
      {Description(15, "ANSI", "Broken.ttf"), "\"Broken.ttf\" is not a font file"},
      {"glyph_width 0 glyph_height 15 typeface x", "\"locale\" expected (line 1)"},
      {Description(0, "ANSI", "ANY"), "the glyph size is outside 1 to 256 (line 2)"},
  };
  files.Write("Broken.ttf", "not a font");
  for (const auto &[text, reason] : cases) {
    files.Write("Bad.TTF", text);
    // The same file name is written again for each case, so each gets its own manager, with no
    // font or error left from the case before.
    Font_manager local(*display);
    EXPECT_EQ(nullptr, local.Load("Bad.TTF")) << text;
    EXPECT_EQ(reason, local.Last_Error());
  }
}

TEST_F(TrueType_Font_Test, Measuring_Ignores_The_Scale_And_Gives_The_Widest_Line) {
  files.Write("Any.TTF", Description(20, "ANSI", "ANY"));
  Font_reference *const reference = fonts->Load("Any.TTF");
  ASSERT_NE(nullptr, reference);
  Draw_state state;
  // If the scale counted, the height below would be 60 and not 20.
  state.scale_x = 3.0f;
  int32_t one = 0, height = 0, two = 0, twoHeight = 0, lines = 0, linesHeight = 0;
  reference->font->Measure_Text(state, L"W", one, height);
  reference->font->Measure_Text(state, L"WW", two, twoHeight);
  reference->font->Measure_Text(state, L"W\nWW", lines, linesHeight);
  EXPECT_GT(one, 10);
  // Two letters are exactly twice as wide as one: nothing is added between them.
  EXPECT_EQ(2 * one, two);
  EXPECT_EQ(20, height);
  // "W" above "WW" is as wide as "WW" alone, and two lines of 20 make 40.
  EXPECT_EQ(two, lines);
  EXPECT_EQ(40, linesHeight);
}

using TrueType_Font_Without_Device_Test = Font_Fixture;

// Needs the drawing device: a driver of bitmap primitives only refuses it.
TEST_F(TrueType_Font_Without_Device_Test, Is_Refused) {
  // The description is the one that loads in the measuring test, so the refusal can only come from
  // the driver.
  files.Write("Any.TTF", Description(20, "ANSI", "ANY"));
  Font_manager fonts(display);
  EXPECT_EQ(nullptr, fonts.Load("Any.TTF"));
  EXPECT_EQ("TrueType text needs the drawing device", fonts.Last_Error());
}

// Width and height of the window and of the picture read back. Text at 36 has 28 pixels left, so
// the second line of a 24 pixel font, starting at 60, runs over the bottom edge.
constexpr int32_t SIDE = 64;

// The order of the members matters. The options are built from the registry and so follow it, and
// the display comes after the window, options and services it is opened with, so that it is
// destroyed before them.
class TrueType_Font_Gl_Test : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.Mounted());
    files.Write("Fonts/DejaVuSans.ttf", Face_Bytes());
    files.Write("Big.TTF", Description(24, "ANSI", "Fonts\\DejaVuSans.ttf"));
    ASSERT_TRUE(Open_Gl_Display(window, options, services, SIDE, display, driver));
    fonts = std::make_unique<Font_manager>(*display);
  }
  void TearDown() override { fonts.reset(); }

  Texture_Files files;
  platform::Window window{"fonts", SIDE, SIDE, false};
  platform::Registry registry;
  Engine_options options{registry};
  Test_services services;
  std::unique_ptr<Display_system> display;
  DirectX_8::Driver *driver = nullptr;
  std::unique_ptr<Font_manager> fonts;
};

// Text clipped to the lower right quarter: "I" drawn at (36, 36) shows in
// that quarter only, in the state's colour made opaque.
TEST_F(TrueType_Font_Gl_Test, Text_Lands_In_Its_Rectangle_In_An_Opaque_Colour) {
  Draw_state state;
  state.font = fonts->Load("Big");
  ASSERT_NE(nullptr, state.font);
  // The alpha byte is 0 here, yet the text has to show as full green.
  state.colour = Colour(0x0000FF00u);
  Screen_rect view = Screen_rect::Full_Screen();
  Draw_context context([](Draw_context &c, void *) { c.Print_Plain_Text(36, 36, L"II\nII"); }, nullptr);
  Bitmap picture;
  // The first frame is presented. The second is only ended, so that its picture is still in the
  // back buffer when it is read.
  for (int frame = 0; frame < 2; ++frame) {
    ASSERT_TRUE(driver->begin_frame());
    context.Run(0, view, state, *display);
    driver->end_frame();
    if (frame == 0) {
      driver->present();
    }
  }
  ASSERT_TRUE(driver->Read_Back_Buffer(picture));
  int green = 0;
  int outside = 0;
  for (uint32_t y = 0; y < SIDE; ++y) {
    for (uint32_t x = 0; x < SIDE; ++x) {
      // Alpha is masked off, so black means that nothing was drawn at this pixel.
      const uint32_t rgb = picture.Get_Pixel(x, y).argb & 0x00FFFFFFu;
      if (rgb == 0) {
        continue;
      }
      (x >= 36 && y >= 36 ? green : outside) += rgb == 0x00FF00u ? 1 : 0;
      // Any lit pixel left of or above 36 counts, whatever its colour. Inside the quarter only
      // pure green counts, so blended edge pixels are passed over.
      outside += x < 36 || y < 36 ? 1 : 0;
    }
  }
  EXPECT_GT(green, 20);
  EXPECT_EQ(0, outside);
  driver->present();
}

}  // namespace

namespace {

TEST_F(TrueType_Font_Test, The_Display_Makes_Each_Glyph_Atlas_Again_After_A_Device_Reset) {
  files.Write("Any.TTF", Description(20, "ANSI", "ANY"));
  files.Write("Other.TTF", Description(15, "ANSI", "ANY"));
  DirectX_8::Driver &device = static_cast<DirectX_8::Driver &>(*display->Driver());
  ASSERT_NE(nullptr, display->Fonts().Load("Any"));
  ASSERT_NE(nullptr, display->Fonts().Load("Other"));
  // A lost device may refuse to begin a frame, and then the frame is not ended either, but present
  // is called all the same.
  const auto frame = [&] {
    if (device.begin_frame()) {
      device.end_frame();
    }
    device.present();
  };
  frame();
  device.Device()->Simulate_Device_Loss(0);
  // The driver has to go through a frame after the loss before Is_Lost is asked.
  frame();
  ASSERT_TRUE(device.Is_Lost());
  // Clears away the textures made when the fonts were loaded, so that the count below holds only
  // those made again from here on.
  log->Clear();
  ASSERT_TRUE(device.begin_frame());
  device.end_frame();
  EXPECT_EQ(2u, log->Count("Create_Texture")) << "one atlas for each font";
}

}  // namespace

}  // namespace truetype_font_test
