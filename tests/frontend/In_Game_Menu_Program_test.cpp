#include "Program_Run.h"

#include "core/File_service.h"
#include "core/File_source_local_directory_unpolled.h"
#include "core/File_source_pack_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace in_game_menu_program_test {

namespace {

// Whether the output shows the game of the file starting and then begun
// before any other game starts.
bool Begins(const std::string &output, const std::string &file) {
  const size_t start = output.find("game start " + file + "\n");
  if (start == std::string::npos) {
    return false;
  }
  const size_t begun = output.find("game begun\n", start);
  return begun != std::string::npos && output.find("game start ", start + 1) > begun;
}

// Adds a file to the data pack of the area, as data shipped with the game.
void Add_To_Pack(const std::filesystem::path &area, const std::wstring &name, const std::string &text) {
  File_service service;
  auto *const folder = new File_source_local_directory_unpolled(service, L"area", area.wstring(), false);
  File *const packFile = folder->Open(L"data.pmp", true, true, false);
  ASSERT_NE(packFile, nullptr);
  auto *const pack = new File_source_pack_file(service, packFile, false);
  File *const file = pack->Open(name, false, true, true);
  EXPECT_NE(file, nullptr);
  if (file != nullptr) {
    EXPECT_TRUE(file->Replace(text.data(), static_cast<uint32_t>(text.size())));
    file->Release();
  }
  delete pack;  // writes the pack's directory
}

// Light text pixels of the rectangle [left, right) x [top, bottom) of a
// 640 x 480 picture.
int32_t Text_Pixels(const std::string &path, const uint32_t left, const uint32_t top, const uint32_t right,
                    const uint32_t bottom) {
  return static_cast<int32_t>(Count_Screen_Pixels(path, left, top, right, bottom, [](const uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) > 150 && ((pixel >> 8) & 0xFF) > 150;
  }));
}

// A new player's way through the in-game menu: Esc, Save As with a typed
// name, the same name again refused at the overwrite question, Restart
// from the menu still open begins the level again (not the save), then
// Load Game lists the save and loads it, and Restart there restarts the
// save.
TEST_F(Program_Run, The_In_Game_Menu_Saves_Under_A_Typed_Name_Asks_Before_Overwriting_And_Loads_The_Save) {
  const Run_Result run = Run({"--start-game", "Save_Games\\Basic Economy.lvl", "--script",
                              Script("game_menu_save_and_load.txt")});
  EXPECT_EQ(0, run.status) << run.output;
  const std::filesystem::path save = area.path / "saved" / "Save_Games" / "Mine.sav";
  EXPECT_TRUE(std::filesystem::exists(save)) << run.output;
  // Each game started, in order: the level, the level again, the save, the
  // save again.
  std::vector<std::string> started;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("game start ", 0) == 0) {
      started.push_back(line.substr(11));
    }
  }
  const std::vector<std::string> expected = {"Save_Games\\Basic Economy.lvl", "Save_Games\\Basic Economy.lvl",
                                             "Save_Games\\Mine.sav", "Save_Games\\Mine.sav"};
  EXPECT_EQ(expected, started) << run.output;
  for (const char *const picture : {"menu.png", "no_name.png", "save_dialog.png", "overwrite.png", "still_open.png",
                                    "load.png", "loaded.png"}) {
    Expect_Picture(In_Area(picture));
  }
  // The Save As list, open again, names the save "Mine" as the Load lists
  // do: nothing is written right of the name, where ".sav" would stand.
  EXPECT_GT(Text_Pixels(In_Area("still_open.png"), 108, 60, 148, 77), 30);
  EXPECT_EQ(Text_Pixels(In_Area("still_open.png"), 150, 60, 220, 77), 0);
  // The menu paused the game to save it; the save is the running game.
  const std::string saved = Read_File(save);
  EXPECT_NE(std::string::npos, saved.find("TIME_MANAGER_STATE"));
  std::istringstream savedLines(saved);
  for (std::string line; std::getline(savedLines, line);) {
    const size_t start = line.find_first_not_of(" \t");
    EXPECT_FALSE(start != std::string::npos && line.compare(start, 7, "PAUSED ") == 0) << line;
  }
}

// The in-game Load window selects a save on the first click, as the main
// menu's does. Levels and saves are named in any language: a level of the
// data pack named "Café" starts and is saved on exit as "我的游戏"; a save
// whose name fills the 255 bytes a name on disk holds starts, and the Load
// window loads "我的游戏" in it.
TEST_F(Program_Run, The_In_Game_Load_Window_Selects_A_Save_On_The_First_Click) {
  const std::string level = Packed_Text(L"Save_Games\\Basic Economy.lvl");
  ASSERT_FALSE(level.empty());
  Add_To_Pack(area.path, L"Save_Games\\Caf\u00e9.lvl", level);
  // 83 characters of three bytes and "ab", with ".sav": 255 bytes.
  std::string longest;
  for (int i = 0; i < 83; ++i) {
    longest += "\u6e38";
  }
  longest += "ab";
  const std::filesystem::path folder = area.path / "saved" / "Save_Games";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / (longest + ".sav"), std::ios::binary) << level;
  const Run_Result first =
      Run({"--start-game", "Save_Games\\Caf\u00e9.lvl", "--frames", "40", "--save-on-exit", "\u6211\u7684\u6e38\u620f"});
  ASSERT_EQ(0, first.status) << first.output;
  EXPECT_TRUE(Begins(first.output, "Save_Games\\Caf\u00e9.lvl")) << first.output;
  EXPECT_NE(std::string::npos, first.output.find("saved Save_Games\\\u6211\u7684\u6e38\u620f.sav\n")) << first.output;
  const Run_Result run = Run({"--start-game", "Save_Games\\" + longest + ".sav", "--script",
                              Script("game_load_first_click.txt")});
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_TRUE(Begins(run.output, "Save_Games\\" + longest + ".sav")) << run.output;
  EXPECT_TRUE(Begins(run.output, "Save_Games\\\u6211\u7684\u6e38\u620f.sav")) << run.output;
  Expect_Picture(In_Area("selected.png"));
}

// A damaged save chosen in the running game's Load window: the box says
// which and why, and the game it would have replaced goes on.
TEST_F(Program_Run, A_Damaged_Save_Loaded_In_The_Game_Is_Told_Over_The_Game_Which_Goes_On) {
  const std::filesystem::path save = area.path / "saved" / "Save_Games" / "Broken.sav";
  std::filesystem::create_directories(save.parent_path());
  std::ofstream(save, std::ios::binary) << "not a saved game\n";
  const Run_Result run = Run({"--start-game", "Save_Games\\Basic Economy.lvl", "--script",
                              Script("game_load_broken_save.txt")});
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("Save_Games\\Broken.sav: The file has no level header")) << run.output;
  // The running game was never ended for it: one game, begun once, ended
  // only as the run ends.
  EXPECT_EQ(std::string::npos, run.output.find("game start Save_Games\\Broken.sav")) << run.output;
  const size_t end = run.output.find("game end\n");
  EXPECT_TRUE(end == std::string::npos || run.output.find("game begun", end) == std::string::npos) << run.output;
  for (const char *const picture : {"load_failed.png", "game_goes_on.png", "menu_again.png"}) {
    Expect_Picture(In_Area(picture));
  }
}

// The seconds of game time of the unit report's lines in the text, in order.
std::vector<double> Unit_Seconds(const std::string &text) {
  std::istringstream lines(text);
  std::vector<double> seconds;
  for (std::string line; std::getline(lines, line);) {
    double second = 0.0;
    if (std::sscanf(line.c_str(), "unit %lf", &second) == 1) {
      seconds.push_back(second);
    }
  }
  return seconds;
}

// A save whose head reads but whose level does not: the running game, saved
// as "Mine" before, comes back under that name, the box says which file and
// why over it, and the game's clock runs on from where it stood. Printed is
// the game coming back, not the level starting. No copy of it is left, and
// a Restart then restarts the level the game began as, not its save.
TEST_F(Program_Run, A_Save_Whose_Level_Does_Not_Load_Is_Told_Over_The_Running_Game_Which_Goes_On) {
  const std::string level = Packed_Text(L"Save_Games\\Basic Economy.lvl");
  const size_t block = level.find("\nLEVEL ");
  ASSERT_NE(std::string::npos, block);
  // Cut at a line's end halfway through the level's block.
  const size_t cut = level.find('\n', block + (level.size() - block) / 2);
  ASSERT_NE(std::string::npos, cut);
  const std::filesystem::path save = area.path / "saved" / "Save_Games" / "Cut.sav";
  std::filesystem::create_directories(save.parent_path());
  std::ofstream(save, std::ios::binary) << level.substr(0, cut + 1);
  const Run_Result run = Run({"--start-game", "Save_Games\\Basic Economy.lvl", "--script",
                              Script("game_load_cut_save.txt"), "--unit-report", "1", "--save-on-exit", "Kept"});
  EXPECT_EQ(0, run.status) << run.output;
  const size_t tried = run.output.find("game start Save_Games\\Cut.sav\n");
  ASSERT_NE(std::string::npos, tried) << run.output;
  const size_t back = run.output.find("game restore Save_Games\\Mine.sav\n", tried);
  ASSERT_NE(std::string::npos, back) << run.output;
  const size_t restored = run.output.find("game restored\n", back);
  ASSERT_NE(std::string::npos, restored) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("Save_Games\\Cut.sav ends inside its LEVEL block; the running game goes on"))
      << run.output;
  const size_t again = run.output.find("game start Save_Games\\Basic Economy.lvl\n", restored);
  ASSERT_NE(std::string::npos, again) << run.output;
  EXPECT_EQ(std::string::npos, run.output.substr(tried, again - tried).find("game begun")) << run.output;
  // The game goes on from where it stood, not from the level's start, for
  // the game time the script waited.
  const std::vector<double> after = Unit_Seconds(run.output.substr(restored, again - restored));
  ASSERT_FALSE(after.empty()) << run.output;
  EXPECT_GT(after.front(), 0.0) << run.output;
  EXPECT_GT(after.back(), after.front() + 3.0) << run.output;
  // The Restart started the level afresh.
  EXPECT_EQ(std::string::npos, run.output.find("Replaced Game.tmp")) << run.output;
  const std::vector<double> restarted = Unit_Seconds(run.output.substr(again));
  ASSERT_FALSE(restarted.empty()) << run.output;
  EXPECT_LT(restarted.front(), after.front()) << run.output;
  EXPECT_TRUE(std::filesystem::exists(area.path / "saved" / "Save_Games" / "Kept.sav")) << run.output;
  EXPECT_FALSE(std::filesystem::exists(area.path / "saved" / "Save_Games" / "Replaced Game.tmp"));
  for (const char *const picture : {"load_failed.png", "game_goes_on.png", "restarted.png"}) {
    Expect_Picture(In_Area(picture));
  }
}

// The game time a save's clock block holds; -1 when it has none.
double Saved_Seconds(const std::string &text) {
  const size_t line = text.find("CURRENT_TIME ");
  return line == std::string::npos ? -1.0 : std::atof(text.c_str() + line + 13);
}

// A save whose level does not load, over a game that cannot be read back
// either (a copy of its name in the data cache is read in its place): the
// kept game becomes a save of its own, which the box names and the Load
// lists and loads. The same again keeps the next game beside it, the first
// save left as it was.
TEST_F(Program_Run, A_Game_That_Does_Not_Come_Back_Is_Kept_In_A_Save_Of_Its_Own_That_Loads) {
  const std::string level = Packed_Text(L"Save_Games\\Basic Economy.lvl");
  const size_t block = level.find("\nLEVEL ");
  ASSERT_NE(std::string::npos, block);
  const size_t cut = level.find('\n', block + (level.size() - block) / 2);
  ASSERT_NE(std::string::npos, cut);
  const std::filesystem::path folder = area.path / "saved" / "Save_Games";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "Cut.sav", std::ios::binary) << level.substr(0, cut + 1);
  std::filesystem::create_directories(area.path / "data_used" / "Save_Games");
  std::ofstream(area.path / "data_used" / "Save_Games" / "Replaced Game.tmp", std::ios::binary)
      << "not a saved game\n";
  const Run_Result run = Run({"--start-game", "Save_Games\\Basic Economy.lvl", "--script",
                              Script("game_load_not_restored.txt")});
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("the running game did not come back: Failed to load save game. "
                                               "Save_Games\\Replaced Game.tmp: The file has no level header"))
      << run.output;
  EXPECT_NE(std::string::npos, run.output.find("it is kept in Save_Games\\Replaced Game.sav\n")) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("it is kept in Save_Games\\Replaced Game 2.sav\n")) << run.output;
  const size_t loaded = run.output.find("game start Save_Games\\Replaced Game.sav\n");
  ASSERT_NE(std::string::npos, loaded) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("game begun\n", loaded)) << run.output;
  EXPECT_FALSE(std::filesystem::exists(folder / "Replaced Game.tmp"));
  // The second game ran on from the first save's time: a first save
  // written over by the second would hold the later time.
  const double first = Saved_Seconds(Read_File(folder / "Replaced Game.sav"));
  const double second = Saved_Seconds(Read_File(folder / "Replaced Game 2.sav"));
  EXPECT_GT(first, 0.0);
  EXPECT_GT(second, first + 1.0);
  for (const char *const picture : {"not_restored.png", "load_list.png", "not_restored_again.png"}) {
    Expect_Picture(In_Area(picture));
  }
}

// The running game cannot be written away while a save loads in its place
// (its copy's name taken by a folder, a pipe or a link to nowhere): the load
// is refused in a box, the game goes on untouched, and what stood at the
// name is left. The save's name holds an escape, which the warning writes
// out.
TEST_F(Program_Run, A_Load_That_Cannot_Keep_The_Running_Game_Is_Refused_And_The_Game_Goes_On) {
  const std::filesystem::path folder = area.path / "saved" / "Save_Games";
  const std::filesystem::path kept = folder / "Replaced Game.tmp";
  const struct {
    const char *what;
    std::function<void()> make;
  } cases[] = {
      {"folder", [&] { std::filesystem::create_directories(kept / "inside"); }},
      {"pipe", [&] { ASSERT_EQ(0, mkfifo(kept.c_str(), 0644)); }},
      {"link to nowhere", [&] { std::filesystem::create_symlink(folder / "nowhere", kept); }},
  };
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "Other\x1b.sav", std::ios::binary)
      << Packed_Text(L"Save_Games\\Basic Economy.lvl");
  const std::string script = In_Area("not_kept.txt");
  std::string text = Read_File(Script("game_load_not_kept.txt"));
  for (size_t at = text.find("Other.sav"); at != std::string::npos; at = text.find("Other.sav", at)) {
    text.replace(at, 9, "Other\x1b.sav");
  }
  std::ofstream(script, std::ios::binary) << text;
  for (const auto &c : cases) {
    std::filesystem::remove_all(kept);
    c.make();
    const Run_Result run =
        Run({"--start-game", "Save_Games\\Basic Economy.lvl", "--script", script, "--unit-report", "1"});
    EXPECT_EQ(0, run.status) << c.what << run.output;
    EXPECT_NE(std::string::npos, run.output.find("Save_Games\\Other\\x1B.sav was not loaded: the running game could "
                                                 "not be kept in Save_Games\\Replaced Game.tmp; the running game goes on"))
        << c.what << run.output;
    EXPECT_EQ(std::string::npos, run.output.find('\x1b')) << c.what << run.output;
    // One game, begun once, ended only as the run ends, its clock never
    // set back.
    EXPECT_EQ(std::string::npos, run.output.find("game start Save_Games\\Other")) << c.what << run.output;
    const size_t end = run.output.find("game end\n");
    EXPECT_TRUE(end == std::string::npos || run.output.find("game begun", end) == std::string::npos)
        << c.what << run.output;
    const std::vector<double> seconds = Unit_Seconds(run.output);
    ASSERT_FALSE(seconds.empty()) << c.what << run.output;
    EXPECT_TRUE(std::is_sorted(seconds.begin(), seconds.end())) << c.what << run.output;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(kept))) << c.what;
    for (const char *const picture : {"not_kept.png", "game_goes_on.png"}) {
      Expect_Picture(In_Area(picture));
    }
  }
}

}  // namespace

}  // namespace in_game_menu_program_test
