#include "Program_Run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace objectives_program_test {

namespace {

class Objectives_Program : public Program_Run {
 protected:
  std::filesystem::path Saved(const std::string &name) const {
    return area.path / "saved" / "Save_Games" / (name + ".sav");
  }
};

// The objectives' block of a save's client state; empty when it has none.
std::string Objectives_Block(const std::string &save) {
  const size_t begin = save.find("\nMISSION_OBJECTIVES_WINDOW");
  const size_t end = save.find("\nEND_MISSION_OBJECTIVES_WINDOW", begin);
  return begin == std::string::npos || end == std::string::npos ? std::string() : save.substr(begin, end - begin);
}

// The wolves' marks on the objectives' map: the fallback marker, pure
// magenta, about the wolves where they start; none elsewhere on the map.
void Expect_Wolves_Marked(const std::string &path) {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(Read_Stored_Png(path, width, height, pixels)) << path;
  ASSERT_EQ(width, 640u) << path;
  ASSERT_EQ(height, 480u) << path;
  const auto magenta = [&](const uint32_t left, const uint32_t top, const uint32_t right, const uint32_t bottom) {
    int32_t count = 0;
    for (uint32_t y = top; y < bottom; ++y) {
      for (uint32_t x = left; x < right; ++x) {
        const uint32_t pixel = pixels[size_t{y} * width + x];
        count += ((pixel >> 16) & 0xFF) > 230 && ((pixel >> 8) & 0xFF) < 40 && (pixel & 0xFF) > 230 ? 1 : 0;
      }
    }
    return count;
  };
  EXPECT_GT(magenta(105, 245, 150, 290), 300) << path;
  EXPECT_EQ(magenta(45, 85, 345, 385), magenta(105, 245, 150, 290)) << path;
}

// Basic Military saved with its goals open and both wolves followed, then
// loaded by the in-game menu's Load and by --level: each time the
// objectives button names the mission objectives (the scripts fail unless
// its tooltip and both goals show) and O shows the wolves' marks; the game
// saved again from either holds the objectives as they were saved.
TEST_F(Objectives_Program, Saved_Objectives_Come_Back_By_The_Menus_Load_And_By_The_Command_Line) {
  const Run_Result menu = Run({"--no-intro", "--level", "Save_Games\\Basic Military.lvl", "--script",
                               Script("objectives_saved_and_loaded.txt"), "--save-on-exit", "From_Menu"});
  ASSERT_EQ(0, menu.status) << menu.output;
  const size_t ended = menu.output.find("game end\n");
  ASSERT_NE(ended, std::string::npos) << menu.output;
  EXPECT_NE(menu.output.find("game start Save_Games\\Later.sav\n", ended), std::string::npos) << menu.output;
  const std::string saved = Objectives_Block(Read_File(Saved("Later")));
  EXPECT_NE(saved.find("ACTIVE_BLUEPRINT \"Basic Military Objectives\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("MISSION_OBJECTIVE BASIC_MILITARY_OBJECTIVE_SOLDIERS SHOW 0 0"), std::string::npos) << saved;
  EXPECT_NE(saved.find("MISSION_OBJECTIVE BASIC_MILITARY_OBJECTIVE_WOLVES SHOW 0 2 "), std::string::npos) << saved;

  const Run_Result command = Run({"--no-intro", "--level", "Save_Games\\Later.sav", "--script",
                                  Script("objectives_of_a_save_on_the_command_line.txt"), "--save-on-exit",
                                  "From_Command_Line"});
  ASSERT_EQ(0, command.status) << command.output;
  for (const char *const again : {"From_Menu", "From_Command_Line"}) {
    EXPECT_EQ(Objectives_Block(Read_File(Saved(again))), saved) << again;
  }
  for (const char *const picture : {"objectives_saved.png", "objectives_loaded.png", "objectives_command_line.png"}) {
    Expect_Wolves_Marked(In_Area(picture));
  }
}

}  // namespace

}  // namespace objectives_program_test
