#include "Program_Run.h"

#include "core/Text_Encoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace newcomer_program_test {

namespace {

// Rows of pixels, first and last, over which a column of a screenshot runs.
struct Span {
  uint32_t first = 0;
  uint32_t last = 0;
};

// The open screen-size list of the Advanced Graphics screen: the extent of
// the highlight bar at x = 500 (pure blue, right of the text), and each
// row's letters (yellow) in the text columns 362 to 460.
void Read_Screen_Size_List(const std::string &path, Span &bar, std::vector<Span> &letters) {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(Read_Stored_Png(path, width, height, pixels)) << path;
  const auto at = [&](const uint32_t x, const uint32_t y) { return pixels[y * width + x]; };
  bool inBar = false;
  for (uint32_t y = 140; y < 220; ++y) {
    const uint32_t pixel = at(500, y);
    const bool blue = (pixel >> 16) == 0 && ((pixel >> 8) & 0xFF) < 60 && (pixel & 0xFF) > 120;
    if (blue && !inBar) {
      bar.first = y;
    }
    if (blue) {
      bar.last = y;
    }
    inBar = inBar || blue;
  }
  ASSERT_TRUE(inBar) << "no highlight in " << path;
  bool inRow = false;
  for (uint32_t y = 140; y < 220; ++y) {
    bool ink = false;
    for (uint32_t x = 362; x < 460 && !ink; ++x) {
      const uint32_t pixel = at(x, y);
      ink = (pixel >> 16) >= 128 && (pixel & 0xFF) < 100;
    }
    if (ink && !inRow) {
      letters.push_back({y, y});
    }
    if (ink) {
      letters.back().last = y;
    }
    inRow = ink;
  }
}

// A newcomer's first steps through the front end: the only profile and then
// a new one are selected, Host Game proposes the profile's name, the empty
// Load list says so, and the screen sizes open. Looking for a sound card
// prints one line, not the sound libraries' own.
TEST_F(Program_Run, A_First_Start_Selects_The_Profiles_Names_The_Host_And_Tells_Of_No_Saves) {
  const Run_Result run = Run({"--script", Script("newcomer_front_end.txt")});
  EXPECT_EQ(0, run.status) << run.output;
  for (const char *const picture :
       {"first_start.png", "new_profile.png", "host_game.png", "empty_load.png", "screen_sizes.png"}) {
    Expect_Picture(In_Area(picture));
  }
  // The selected profile's row is highlighted right of its name.
  for (const char *const picture : {"first_start.png", "new_profile.png"}) {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(Read_Stored_Png(In_Area(picture), width, height, pixels));
    const uint32_t row = std::string(picture) == "first_start.png" ? 100 : 120;
    EXPECT_EQ(0x0028A0u, pixels[row * width + 300]) << picture;
  }
  const platform::Registry store = Settings();
  std::string bytes;
  EXPECT_TRUE(store.Query_Binary("Software\\Pelmarsh\\Quellvane", "Active User Profile", bytes));
  EXPECT_EQ(Wide_To_Utf16le_Bytes(L"Ada"), bytes);
  EXPECT_TRUE(store.Query_Binary("Software\\Pelmarsh\\Quellvane\\Network", "PlayerName", bytes));
  EXPECT_EQ(Wide_To_Utf16le_Bytes(L"Ada"), bytes);
  // The chosen size's letters lie wholly on its highlight, and no other
  // row's letters touch it.
  Span bar;
  std::vector<Span> letters;
  Read_Screen_Size_List(In_Area("screen_sizes.png"), bar, letters);
  int32_t covered = 0;
  for (const Span &row : letters) {
    const bool inside = row.first >= bar.first && row.last <= bar.last;
    const bool apart = row.last < bar.first || row.first > bar.last;
    EXPECT_TRUE(inside || apart) << "letters " << row.first << "-" << row.last << ", highlight " << bar.first << "-"
                                 << bar.last;
    covered += inside ? 1 : 0;
  }
  EXPECT_EQ(1, covered);
  for (const char *const chatter : {"ALSA lib ", "AL lib: ", "[ALSOFT] "}) {
    EXPECT_EQ(std::string::npos, run.output.find(chatter)) << run.output;
  }
}

// In a running game: the welcome's Next is gone from its last page, the
// numeric pad's + makes the game fast, and the in-game Load list names a
// save as the front end's does.
TEST_F(Program_Run, The_Welcome_Hides_Next_On_Its_Last_Page_The_Pad_Speeds_The_Game_And_Saves_Are_Named_Alike) {
  const std::filesystem::path saves = area.path / "saved" / "Save_Games";
  std::filesystem::create_directories(saves);
  std::ofstream(saves / "Mine1.sav") << "listed only";
  const Run_Result run = Run({"--start-game", "Save_Games\\Basic Economy.lvl", "--script",
                              Script("newcomer_game.txt")});
  EXPECT_EQ(0, run.status) << run.output;
  for (const char *const picture : {"welcome_last_page.png", "in_game_load.png"}) {
    Expect_Picture(In_Area(picture));
  }
}

}  // namespace

}  // namespace newcomer_program_test
