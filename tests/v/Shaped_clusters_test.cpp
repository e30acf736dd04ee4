#include "Driver_Fixture.h"
#include "Texture_Files.h"

#include "v/Font_System/Font_manager.h"
#include "v/Font_System/Text_runs.h"
#include "v/Structures/Draw_state.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace shaped_clusters_test {

namespace {

constexpr const char *CJK_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// The DejaVu face at 20 pixels; what it lacks comes from the installed fonts.
class Shaped_Clusters_Test : public Driver_Fixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.Mounted());
    std::ifstream face("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    files.Write("Fonts/DejaVuSans.ttf", std::string(std::istreambuf_iterator<char>(face), {}));
    files.Write("Sans.TTF", "glyph_width 0\nglyph_height 20\nlocale ANSI\ntypeface Fonts\\DejaVuSans.ttf\n");
    Make_Driver(800, 600);
    font = display->Fonts().Load("Sans");
    ASSERT_NE(nullptr, font);
  }

  Line_layout Layout(const std::wstring &line) {
    Line_layout layout;
    font->font->Lay_Out_Line(Draw_state{}, line, layout);
    return layout;
  }

  Texture_Files files;
  Font_reference *font = nullptr;
};

}  // namespace

// א。ב reads right to left as one run, its full stop drawn from the CJK
// font and its letters from the font's own face: the three parts stand
// from ב at the left to א at the right, and each caret place lies left of
// the one before.
TEST_F(Shaped_Clusters_Test, A_Right_To_Left_Run_Drawn_With_Two_Fonts_Keeps_Its_Parts_Right_To_Left) {
  if (!std::filesystem::exists(CJK_FONT)) {
    GTEST_SKIP() << "needs the CJK font scripts/setup installs (fonts-wqy-microhei)";
  }
  const Line_layout shown = Layout(L"\u05D0\u3002\u05D1");
  ASSERT_EQ(3u, shown.glyphs.size());
  for (size_t i = 0; i < shown.glyphs.size(); ++i) {
    EXPECT_EQ(2 - i, shown.glyphs[i].index) << i;
  }
  ASSERT_EQ(4u, shown.carets.size());
  for (size_t i = 1; i < shown.carets.size(); ++i) {
    EXPECT_LT(shown.carets[i], shown.carets[i - 1]) << i;
  }
}

// A Latin line shaped for the accent in it shows "fi" as two letters, as a
// line without one does, each a cluster the caret can stand after; the
// accent is one cluster with its letter.
TEST_F(Shaped_Clusters_Test, A_Shaped_Latin_Line_Keeps_Each_Letter_A_Cluster_Of_Its_Own) {
  const Line_layout plain = Layout(L"fi");
  const Line_layout shaped = Layout(L"fie\u0301");
  EXPECT_EQ(2u, plain.glyphs.size());
  EXPECT_EQ((std::vector<bool>{true, true}), plain.cluster_starts);
  EXPECT_EQ((std::vector<bool>{true, true, true, false}), shaped.cluster_starts);
  ASSERT_GE(shaped.glyphs.size(), 3u);
  EXPECT_EQ(0u, shaped.glyphs[0].index);
  EXPECT_EQ(1u, shaped.glyphs[1].index);
}

// Backspace takes the last part of a cluster in the scripts typed part by
// part, and the whole cluster in Latin, Greek, Cyrillic, kana, Hangul
// syllables and the symbols and emoji common to all scripts.
TEST(Shaped_Clusters, Backspace_Takes_The_Last_Part_Only_Where_Clusters_Are_Typed_In_Parts) {
  const std::vector<std::pair<char32_t, bool>> cases = {
      {U'e', false},      {U'\u03B1', false}, {U'\u0436', false}, {U'\u304B', false}, {U'\u30AB', false},
      {U'\uAC00', false}, {U'\uD7A3', false}, {U'1', false},      {U'\U0001F44D', false},
      {U'\u0915', true},  {U'\u0995', true},  {U'\u0633', true},  {U'\u05E9', true},  {U'\u0E01', true},
      {U'\u4E2D', true},  {U'\u1100', true},  {U'\uABFF', true},  {U'\uD7A4', true},
  };
  for (const auto &[code, lastPart] : cases) {
    EXPECT_EQ(lastPart, Text_runs::Backspace_Takes_Last_Character(code)) << std::hex << static_cast<uint32_t>(code);
  }
}

}  // namespace shaped_clusters_test
