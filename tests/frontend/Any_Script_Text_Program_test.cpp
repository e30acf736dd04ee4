#include "Program_Run.h"
#include "Stored_Png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace any_script_text_program_test {

namespace {

// A list's letters are yellow, an edit box's white; the pointer (pale
// yellow) is kept out of the rectangles counted.
bool Yellow(const uint32_t pixel) {
  return (pixel >> 16) >= 128 && ((pixel >> 8) & 0xFF) >= 100 && (pixel & 0xFF) < 100;
}
bool White(const uint32_t pixel) {
  return (pixel >> 16) >= 160 && ((pixel >> 8) & 0xFF) >= 160 && (pixel & 0xFF) >= 160;
}

// The game's faces have no Chinese: the name is drawn from the CJK font, in
// the New Profile window's box as it is typed and in the profile list's
// second row (the first is the "Player" the program makes). A name with
// characters past U+FFFF is kept whole in its file and read back as it was
// typed.
TEST_F(Program_Run, Profiles_Named_In_Chinese_And_Past_The_Basic_Plane_Show_And_Load_Back) {
  const Run_Result run = Run({"--script", Script("profile_named_in_chinese.txt")});
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_TRUE(std::filesystem::exists(area.path / "saved" / "Users" / "我的游戏.usr")) << run.output;
  EXPECT_TRUE(std::filesystem::exists(area.path / "saved" / "Users" / "x😀y𠀀.usr")) << run.output;
  const Run_Result again = Run({"--script", Script("profile_past_the_basic_plane_listed.txt")});
  EXPECT_EQ(0, again.status) << again.output;
  if (!std::filesystem::exists("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")) {
    GTEST_SKIP() << "the pixels need the CJK font scripts/setup installs (fonts-wqy-microhei)";
  }
  EXPECT_GT(Count_Screen_Pixels(In_Area("new_profile.png"), 202, 152, 278, 175, White), 100);
  EXPECT_GT(Count_Screen_Pixels(In_Area("profiles.png"), 38, 111, 200, 131, Yellow), 100);
}

// The white pixels of the New Profile window's name box in a screenshot,
// row by row, up to where the pointer stands; empty when the file is no
// screenshot.
constexpr uint32_t BOX_LEFT = 200;
constexpr uint32_t BOX_TOP = 150;
constexpr uint32_t BOX_RIGHT = 330;
constexpr uint32_t BOX_BOTTOM = 178;
constexpr uint32_t BOX_WIDTH = BOX_RIGHT - BOX_LEFT;
constexpr uint32_t BOX_HEIGHT = BOX_BOTTOM - BOX_TOP;

struct Box_Picture {
  std::vector<bool> white;

  bool At(const uint32_t x, const uint32_t y) const { return white[y * BOX_WIDTH + x]; }
  // Columns where the caret (white from the box's top to its bottom) is.
  bool Caret_Column(const uint32_t x) const {
    uint32_t run = 0;
    for (uint32_t y = 0; y < BOX_HEIGHT; ++y) {
      run = At(x, y) ? run + 1 : 0;
      if (run >= BOX_HEIGHT - 8) {
        return true;
      }
    }
    return false;
  }
  // The first and last column of the text's ink, the caret left out.
  std::pair<int32_t, int32_t> Ink_Span() const {
    int32_t first = -1;
    int32_t last = -1;
    for (uint32_t x = 0; x < BOX_WIDTH; ++x) {
      if (Near_Caret(x)) {
        continue;
      }
      for (uint32_t y = 0; y < BOX_HEIGHT; ++y) {
        if (At(x, y)) {
          first = first < 0 ? static_cast<int32_t>(x) : first;
          last = static_cast<int32_t>(x);
          break;
        }
      }
    }
    return {first, last};
  }
  int32_t Caret_X() const {
    for (uint32_t x = 0; x < BOX_WIDTH; ++x) {
      if (Caret_Column(x)) {
        return static_cast<int32_t>(x);
      }
    }
    return -1;
  }
  // Groups of touching ink pixels (the caret left out): letters that join
  // are one group.
  int Ink_Groups() const {
    std::vector<bool> seen(white.size(), false);
    int groups = 0;
    for (uint32_t start = 0; start < white.size(); ++start) {
      if (!white[start] || seen[start] || Near_Caret(start % BOX_WIDTH)) {
        continue;
      }
      ++groups;
      std::vector<uint32_t> stack{start};
      seen[start] = true;
      while (!stack.empty()) {
        const uint32_t at = stack.back();
        stack.pop_back();
        const int32_t x = static_cast<int32_t>(at % BOX_WIDTH);
        const int32_t y = static_cast<int32_t>(at / BOX_WIDTH);
        for (int32_t dy = -1; dy <= 1; ++dy) {
          for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t nx = x + dx;
            const int32_t ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= static_cast<int32_t>(BOX_WIDTH) || ny >= static_cast<int32_t>(BOX_HEIGHT)) {
              continue;
            }
            const uint32_t next = static_cast<uint32_t>(ny) * BOX_WIDTH + static_cast<uint32_t>(nx);
            if (white[next] && !seen[next] && !Near_Caret(static_cast<uint32_t>(nx))) {
              seen[next] = true;
              stack.push_back(next);
            }
          }
        }
      }
    }
    return groups;
  }
  bool Near_Caret(const uint32_t x) const {
    return Caret_Column(x) || (x > 0 && Caret_Column(x - 1)) || (x + 1 < BOX_WIDTH && Caret_Column(x + 1));
  }
};

Box_Picture Read_Box(const std::string &path) {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
  Box_Picture picture;
  if (!Read_Stored_Png(path, width, height, pixels) || width != 640 || height != 480) {
    return picture;
  }
  picture.white.assign(BOX_WIDTH * BOX_HEIGHT, false);
  for (uint32_t y = 0; y < BOX_HEIGHT; ++y) {
    for (uint32_t x = 0; x < BOX_WIDTH; ++x) {
      picture.white[y * BOX_WIDTH + x] = White(pixels[(BOX_TOP + y) * width + BOX_LEFT + x]);
    }
  }
  return picture;
}

// The share of the first picture's ink (the caret left out) found in the
// second when moved right by the shift.
double Found_Shifted(const Box_Picture &alone, const Box_Picture &within, const uint32_t shift) {
  int64_t ink = 0;
  int64_t found = 0;
  for (uint32_t y = 0; y < BOX_HEIGHT; ++y) {
    for (uint32_t x = 0; x + shift < BOX_WIDTH; ++x) {
      if (alone.At(x, y) && !alone.Near_Caret(x) && !within.Near_Caret(x + shift)) {
        ++ink;
        found += within.At(x + shift, y) ? 1 : 0;
      }
    }
  }
  return ink > 0 ? static_cast<double>(found) / static_cast<double>(ink) : 0.0;
}

// Ink in the four columns right of the caret: the tall ا there, or not.
int64_t Ink_Beside_Caret(const Box_Picture &picture) {
  int64_t ink = 0;
  const int32_t caret = picture.Caret_X();
  for (int32_t x = caret + 2; caret >= 0 && x < caret + 6; ++x) {
    for (uint32_t y = 0; y < BOX_HEIGHT; ++y) {
      ink += picture.At(static_cast<uint32_t>(x), y) ? 1 : 0;
    }
  }
  return ink;
}

// Typed क and then ि: the consonant moves right to make room for the sign
// before it. Typed مرحبا: its letters join into two groups (م ر and ح ب ا,
// the dot apart), the caret stands left of them, and Backspace takes the
// ا shown at the left end, which the profile's name then lacks. Typed
// नमस्ते, Left and Backspace: Left passes ते whole and Backspace takes the
// virama before it, which the second profile's name then lacks.
TEST_F(Program_Run, Devanagari_And_Arabic_Are_Shaped_And_Ordered_As_Typed) {
  if (!std::filesystem::exists("/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf")) {
    GTEST_SKIP() << "needs the Devanagari font scripts/setup installs (fonts-lohit-deva)";
  }
  const Run_Result run = Run({"--script", Script("profile_named_in_shaped_scripts.txt")});
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_TRUE(std::filesystem::exists(area.path / "saved" / "Users" / "\u0645\u0631\u062D\u0628.usr")) << run.output;
  EXPECT_TRUE(std::filesystem::exists(area.path / "saved" / "Users" / "\u0928\u092E\u0938\u0924\u0947.usr"))
      << run.output;

  const Box_Picture ka = Read_Box(In_Area("ka.png"));
  const Box_Picture ki = Read_Box(In_Area("ki.png"));
  ASSERT_FALSE(ka.white.empty());
  ASSERT_FALSE(ki.white.empty());
  // क is whole in कि only moved right, by the room of the sign before it.
  EXPECT_LT(Found_Shifted(ka, ki, 0), 0.7);
  double best = 0.0;
  for (uint32_t shift = 3; shift < 20; ++shift) {
    best = std::max(best, Found_Shifted(ka, ki, shift));
  }
  EXPECT_GT(best, 0.95) << "the vowel sign stands left of the consonant";

  const Box_Picture arabic = Read_Box(In_Area("arabic.png"));
  const Box_Picture shortened = Read_Box(In_Area("arabic_backspace.png"));
  ASSERT_FALSE(arabic.white.empty());
  ASSERT_FALSE(shortened.white.empty());
  const auto [first, last] = arabic.Ink_Span();
  ASSERT_GE(first, 0);
  EXPECT_GT(last - first, 20);
  EXPECT_LE(arabic.Ink_Groups(), 4) << "joined";
  EXPECT_GE(arabic.Caret_X(), 0);
  EXPECT_LE(arabic.Caret_X(), first) << "the caret at the left end";
  EXPECT_GT(Ink_Beside_Caret(arabic), 24) << "ا stands right of the caret";
  EXPECT_LT(Ink_Beside_Caret(shortened), 15) << "and went with Backspace";
  EXPECT_GE(shortened.Caret_X(), 0);
  EXPECT_LE(shortened.Caret_X(), shortened.Ink_Span().first);
}

}  // namespace

}  // namespace any_script_text_program_test
