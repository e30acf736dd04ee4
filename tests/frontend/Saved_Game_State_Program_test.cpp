#include "Program_Run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace saved_game_state_program_test {

namespace {

// Games saved by the program from the tutorial level, then edited as a
// level designer or an older save would have them.
class Saved_Game : public Program_Run {
 protected:
  void SetUp() override {
    const Run_Result run = Run({"--no-intro", "--level", "Save_Games\\Basic Economy.lvl", "--frames", "20",
                                "--save-on-exit", "start"});
    ASSERT_EQ(0, run.status) << run.output;
    start = Read_File(Saved("start"));
    ASSERT_FALSE(start.empty()) << run.output;
  }

  std::filesystem::path Saved(const std::string &name) const {
    return area.path / "saved" / "Save_Games" / (name + ".sav");
  }

  // The start save with the lines put after the first line that begins
  // with the opening.
  void Write_Edited(const std::string &name, const std::string &opening, const std::string &lines) {
    const size_t at = start.find(opening);
    ASSERT_NE(at, std::string::npos) << opening;
    std::string edited = start;
    edited.insert(edited.find('\n', at) + 1, lines);
    std::ofstream(Saved(name), std::ios::binary) << edited;
  }

  // One frame of the edited save, the tutorial's welcome put away.
  Run_Result Show(const std::string &name, const std::vector<std::string> &more = {}) const {
    std::vector<std::string> arguments = {"--no-intro", "--level", "Save_Games\\" + name + ".sav", "--script",
                                          Script("saved_game_picture.txt"), "--save-on-exit", name + "_again"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    const Run_Result run = Run(arguments);
    std::filesystem::rename(In_Area("saved_game.png"), In_Area(name + ".png"));
    return run;
  }

  std::string start;
};

std::vector<uint32_t> Pixels(const std::string &path) {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
  if (!Read_Stored_Png(path, width, height, pixels) || width != 640 || height != 480) {
    pixels.clear();
  }
  return pixels;
}

struct Rect {
  const char *what;
  uint32_t left;
  uint32_t top;
  uint32_t right;
  uint32_t bottom;
};

// Share of the rectangle's pixels that are alike in both pictures (each
// channel within 2): a frame drawn in both is, a dark hill where a dark
// frame was is not.
double Alike(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b, const Rect &rect) {
  uint32_t alike = 0;
  uint32_t all = 0;
  for (uint32_t y = rect.top; y < rect.bottom; ++y) {
    for (uint32_t x = rect.left; x < rect.right; ++x, ++all) {
      const uint32_t p = a[y * 640 + x];
      const uint32_t q = b[y * 640 + x];
      bool same = true;
      for (const uint32_t shift : {0u, 8u, 16u}) {
        same = same && std::abs(static_cast<int32_t>((p >> shift) & 0xFF) - static_cast<int32_t>((q >> shift) & 0xFF)) <= 2;
      }
      alike += same ? 1 : 0;
    }
  }
  return static_cast<double>(alike) / all;
}

// Pixels of the rectangle near white: the labels' text.
uint32_t White_In(const std::vector<uint32_t> &pixels, const Rect &rect) {
  uint32_t white = 0;
  for (uint32_t y = rect.top; y < rect.bottom; ++y) {
    for (uint32_t x = rect.left; x < rect.right; ++x) {
      const uint32_t p = pixels[y * 640 + x];
      white += (p & 0xFF) > 220 && ((p >> 8) & 0xFF) > 220 && ((p >> 16) & 0xFF) > 220 ? 1 : 0;
    }
  }
  return white;
}

// The block of one character in a save, from its opening line to its END line.
std::string Character_Block(const std::string &save, const int32_t id) {
  const std::string opening = "CHARACTER " + std::to_string(id) + " ";
  const size_t at = save.find(opening);
  const size_t end = save.find("END_CHARACTER " + std::to_string(id) + " ", at);
  return at == std::string::npos || end == std::string::npos ? std::string() : save.substr(at, end - at);
}

TEST_F(Saved_Game, A_Unit_Saved_Hidden_And_Unselectable_Is_Saved_So_Again_After_The_Program_Loads_It) {
  ASSERT_NO_FATAL_FAILURE(
      Write_Edited("switched", "CHARACTER 101 \"Peasant\"", "            SELECTABLE 0\n            RENDERABLE 0\n"));
  const Run_Result run = Show("switched");
  ASSERT_EQ(0, run.status) << run.output;
  const std::string peasant = Character_Block(Read_File(Saved("switched_again")), 101);
  ASSERT_FALSE(peasant.empty()) << run.output;
  for (const char *line : {"SELECTABLE 0", "RENDERABLE 0"}) {
    EXPECT_NE(peasant.find(line), std::string::npos) << line << " lost:\n" << peasant;
  }
  EXPECT_EQ(peasant.find("TARGETABLE"), std::string::npos) << "the save left it alone:\n" << peasant;
  // The Peasant beside it kept its switches as they were.
  EXPECT_EQ(Character_Block(Read_File(Saved("switched_again")), 102).find("SELECTABLE"), std::string::npos);
}

// Disabled by a script before the save: the game comes back without the
// command panel's frames, where the world shows instead.
TEST_F(Saved_Game, A_Game_Saved_With_Its_Interface_Disabled_Shows_No_Panel_Frames) {
  ASSERT_NO_FATAL_FAILURE(Write_Edited("plain", "CLIENT_STATE ", ""));
  ASSERT_NO_FATAL_FAILURE(Write_Edited("disabled", "CLIENT_STATE ", "GAME_INTERFACE_DISABLE_COUNT 1\n"));
  for (const char *name : {"plain", "disabled"}) {
    const Run_Result run = Show(name);
    ASSERT_EQ(0, run.status) << run.output;
  }
  EXPECT_NE(Read_File(Saved("disabled_again")).find("GAME_INTERFACE_DISABLE_COUNT 1"), std::string::npos);
  const std::vector<uint32_t> plain = Pixels(In_Area("plain.png"));
  const std::vector<uint32_t> disabled = Pixels(In_Area("disabled.png"));
  ASSERT_FALSE(plain.empty());
  ASSERT_FALSE(disabled.empty());
  // The frames' solid edges; inside them the world shows through in any case.
  for (const Rect &frame : {Rect{"bottom left frame's top edge", 0, 351, 132, 361},
                            Rect{"bottom right frame's left edge", 503, 345, 521, 478}}) {
    EXPECT_LT(Alike(plain, disabled, frame), 0.5) << frame.what;
  }
}

// Saved once the player was out of the game, it loads as it was: the
// interface off for good rather than a script's lock, so Esc opens the
// in-game menu; and it saves so again, the player still out.
TEST_F(Saved_Game, A_Game_Saved_With_Its_Player_Out_Of_The_Game_Loads_With_The_Menu_On_Esc_And_Saves_So_Again) {
  ASSERT_NO_FATAL_FAILURE(
      Write_Edited("out", "CLIENT_STATE ", "GAME_INTERFACE_HARD_DISABLED\nGAME_INTERFACE_DISABLE_COUNT 1\n"));
  start = Read_File(Saved("out"));
  ASSERT_NO_FATAL_FAILURE(Write_Edited("out", "    PLAYER 10 ", "        OUT_OF_THE_GAME\n"));
  const Run_Result run = Run({"--no-intro", "--level", "Save_Games\\out.sav", "--script",
                              Script("saved_out_of_game.txt"), "--save-on-exit", "out_again"});
  ASSERT_EQ(0, run.status) << run.output;
  Expect_Picture(In_Area("out.png"));
  Expect_Picture(In_Area("out_menu.png"));
  const std::string again = Read_File(Saved("out_again"));
  EXPECT_NE(again.find("GAME_INTERFACE_HARD_DISABLED \n"), std::string::npos) << run.output;
  const size_t player = again.find("    PLAYER 10 ");
  ASSERT_NE(player, std::string::npos) << again;
  EXPECT_LT(again.find("OUT_OF_THE_GAME \n", player), again.find("END_PLAYER 10 ", player)) << again;
}

// The Manor saved with three Peasants in its garrison: with --associations
// a line runs to each, named at its middle; without it nothing is drawn.
TEST_F(Saved_Game, The_Associations_Option_Draws_A_Named_Line_From_The_Manor_To_Each_Member) {
  ASSERT_NO_FATAL_FAILURE(
      Write_Edited("garrison", "BUILDING 100 \"Manor\"", "            ASSOCIATE \"Garrison\" 3 101 102 103\n"));
  const Run_Result plain = Show("garrison");
  ASSERT_EQ(0, plain.status) << plain.output;
  std::filesystem::rename(In_Area("garrison.png"), In_Area("garrison_plain.png"));
  const Run_Result drawn = Show("garrison", {"--associations"});
  ASSERT_EQ(0, drawn.status) << drawn.output;
  const std::vector<uint32_t> without = Pixels(In_Area("garrison_plain.png"));
  const std::vector<uint32_t> with = Pixels(In_Area("garrison.png"));
  ASSERT_FALSE(without.empty());
  ASSERT_FALSE(with.empty());
  // The Manor stands left of the middle, the Peasants up and to its right;
  // the names lie between them.
  const Rect between{"between the Manor and its Peasants", 290, 205, 430, 270};
  EXPECT_GT(White_In(with, between), 100u);
  EXPECT_LT(White_In(without, between), 10u);
}

// The program ends once the level's game set has loaded: the game never
// begins and nothing remains to be saved.
TEST_F(Program_Run, Quit_After_Start_Ends_The_Program_Before_The_Game_Begins) {
  const Run_Result run =
      Run({"--no-intro", "--level", "Save_Games\\Basic Economy.lvl", "--quit-after-start", "--frames", "300"});
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_NE(run.output.find("game start Save_Games\\Basic Economy.lvl\n"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("game begun"), std::string::npos) << run.output;
}

}  // namespace

}  // namespace saved_game_state_program_test
