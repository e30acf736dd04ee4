/*
 * Starts the built program as a process of its own and judges it from outside: by its exit status,
 * printed lines, pictures, stored settings and saves. Each test gets a new Program_Run area, while
 * the runs within one test share that folder and build on what the earlier ones left. Run returns
 * once the program has ended, so its files can be read right after it. Scripts drive the input,
 * and a still_running.png found afterwards means that the program outlived the point where it had
 * to quit.
 */
#include "Program_Run.h"

#include "core/Text_Encoding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace quellvane_program_test {

namespace {

TEST_F(Program_Run, A_First_Start_Shows_The_Front_End_And_Leaves_The_Settings_Stored) {
  // No script tells the program to quit, so the run must come to its end by itself: Run_Shell
  // keeps reading until the program's output closes.
  const Run_Result run = Run({"--screenshot", "front.png", "--screenshot-after-ms", "300"});
  EXPECT_EQ(0, run.status) << run.output;
  Expect_Picture(In_Area("front.png"));
  const platform::Registry store = Settings();
  const std::string key = "Software\\Pelmarsh\\Quellvane";
  // The store holds unsigned 32-bit numbers, so a volume of -1000 is expected as its two's
  // complement, 4294966296 (0xFFFFFC18).
  const struct {
    std::string key;
    const char *name;
    uint32_t value;
  } defaults[] = {
      {key, "Fx_Volume", static_cast<uint32_t>(-1000)},
      {key, "Music_Volume", static_cast<uint32_t>(-1000)},
      {key, "Play3DSound", 1},
      {key, "PlaySounds", 1},
      {key, "PlayMusic", 1},
      {key + "\\Network", "Dedicated", 0},
      {key + "\\Network", "MaxPlayers", 2},
  };
  for (const auto &d : defaults) {
    // 12345 is none of the expected values, so a query that leaves the variable alone cannot pass
    // for a stored default, least of all for the 0 of Dedicated.
    uint32_t value = 12345;
    EXPECT_TRUE(store.Query_Dword(d.key, d.name, value)) << d.name;
    EXPECT_EQ(d.value, value) << d.name;
  }
  // The engine's options were written back beside them.
  uint32_t width = 0;
  EXPECT_TRUE(store.Query_Dword(key + "\\Renderer", "default_screen_width", width));
  EXPECT_EQ(640u, width);
}

TEST_F(Program_Run, Profile_Screen_To_Main_Menu_To_Exit_And_A_Second_Start_Preselects_The_Profile) {
  const Run_Result first = Run({"--script", Script("to_main_menu_and_exit.txt")});
  EXPECT_EQ(0, first.status) << first.output;
  Expect_Picture(In_Area("profile.png"));
  Expect_Picture(In_Area("menu.png"));
  EXPECT_FALSE(std::filesystem::exists(In_Area("still_running.png"))) << "Exit and Yes end the program";

  // The default profile, with the Tutorial campaign and its four levels.
  const std::string profile = Read_File(area.path / "saved" / "Users" / "Player.usr");
  // Must stop the test when it fails: the size less 2 below would wrap round to a huge length for
  // a shorter file.
  ASSERT_GE(profile.size(), 2u);
  EXPECT_EQ("\xFF\xFE", profile.substr(0, 2));
  // The two bytes of the byte order mark are skipped; the rest is UTF-16LE text, two bytes to a
  // unit.
  const std::wstring text = Utf16le_Bytes_To_Wide(reinterpret_cast<const uint8_t *>(profile.data()) + 2,
                                                  profile.size() - 2);
  // Each part is looked for by itself, so their order in the file is not checked. The four level
  // names are one part and must follow one another exactly as written here.
  for (const wchar_t *part : {L"User\r\n", L"\tName \"Player\"\r\n", L"\t\tName \"Tutorial\"\r\n",
                              L"\t\t\t\"Basic Economy.lvl\"\r\n\t\t\t\"Advanced Economy.lvl\"\r\n"
                              L"\t\t\t\"Basic Military.lvl\"\r\n\t\t\t\"Advanced Military.lvl\"\r\n",
                              L"\tCampaign_End\r\n"}) {
    EXPECT_NE(std::wstring::npos, text.find(part)) << Wide_To_Utf8(part);
  }
  // The choice is remembered as the name's UTF-16LE bytes.
  std::string remembered;
  EXPECT_TRUE(Settings().Query_Binary("Software\\Pelmarsh\\Quellvane", "Active User Profile", remembered));
  // The length is given because a plain literal would end at its first zero byte. Six letters of
  // two bytes make 12, with no terminator stored after them.
  EXPECT_EQ(std::string("P\0l\0a\0y\0e\0r\0", 12), remembered);

  // The first run's picture has to go, or it would satisfy the check below even if the second run
  // drew none.
  std::filesystem::remove(In_Area("menu.png"));
  const Run_Result second = Run({"--script", Script("ok_to_main_menu_and_exit.txt")});
  EXPECT_EQ(0, second.status) << second.output;
  Expect_Picture(In_Area("menu.png"));
  EXPECT_FALSE(std::filesystem::exists(In_Area("still_running.png")));
  EXPECT_EQ(profile, Read_File(area.path / "saved" / "Users" / "Player.usr")) << "nothing changed it";
}

// Reads a setting stored as UTF-16LE bytes and returns it as UTF-8, so that the tests can compare
// it with plain literals.
std::string Setting_Text(const platform::Registry &store, const char *name) {
  std::string bytes;
  store.Query_Binary("Software\\Pelmarsh\\Quellvane", name, bytes);
  return Wide_To_Utf8(Utf16le_Bytes_To_Wide(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()));
}

// The single-player screens lead to the Tutorial's first level, which
// starts; leaving it shows the single-player menu again. The choices are
// remembered, so a second start needs OK alone.
TEST_F(Program_Run, Single_Player_Starts_The_Tutorials_First_Level_And_Remembers_The_Way) {
  const Run_Result first = Run({"--script", Script("single_player_game_and_back.txt")});
  EXPECT_EQ(0, first.status) << first.output;
  for (const char *const line : {"game start Save_Games\\Basic Economy.lvl\n", "game begun\n", "game end\n"}) {
    EXPECT_NE(std::string::npos, first.output.find(line)) << line << first.output;
  }
  for (const char *const picture : {"campaigns.png", "levels.png", "game.png", "single_player.png"}) {
    Expect_Picture(In_Area(picture));
  }
  EXPECT_FALSE(std::filesystem::exists(In_Area("still_running.png"))) << "Back, Exit and Yes end the program";
  EXPECT_EQ("Tutorial", Setting_Text(Settings(), "LastCampaignName"));
  EXPECT_EQ("Basic Economy.lvl", Setting_Text(Settings(), "LastSelectedCampaignName"));

  // The remembered names are matched ignoring case; each OK writes back
  // the name as listed.
  platform::Registry store = Settings();
  // Settings() returns a copy loaded from registry.txt. These changes reach the next run only
  // through Save, which has to come before that run starts and after the previous one has ended
  // and written its own settings.
  store.Set_Binary("Software\\Pelmarsh\\Quellvane", "LastCampaignName", Wide_To_Utf16le_Bytes(L"TUTORIAL"));
  store.Set_Binary("Software\\Pelmarsh\\Quellvane", "LastSelectedCampaignName",
                   Wide_To_Utf16le_Bytes(L"basic economy.LVL"));
  ASSERT_TRUE(store.Save());
  // The name is given without an extension and the save becomes First.sav, which the third run
  // then finds on the Load screen.
  const Run_Result second = Run({"--save-on-exit", "First", "--script", Script("single_player_ok_alone.txt")});
  EXPECT_EQ(0, second.status) << second.output;
  EXPECT_NE(std::string::npos, second.output.find("game start Save_Games\\Basic Economy.lvl\n")) << second.output;
  EXPECT_EQ("Tutorial", Setting_Text(Settings(), "LastCampaignName"));
  EXPECT_EQ("Basic Economy.lvl", Setting_Text(Settings(), "LastSelectedCampaignName"));
  EXPECT_EQ("First.sav", Setting_Text(Settings(), "LastMapName")) << "the Load screen selects the last save";

  // The Load screen lists that save; loaded and saved again, it keeps the
  // camera where it was.
  const Run_Result third = Run({"--save-on-exit", "Second", "--script", Script("load_first_saved_game.txt")});
  EXPECT_EQ(0, third.status) << third.output;
  EXPECT_NE(std::string::npos, third.output.find("game start Save_Games\\First.sav\n")) << third.output;
  EXPECT_EQ("Second.sav", Setting_Text(Settings(), "LastMapName"));
  Expect_Picture(In_Area("load.png"));
  const std::string first_save = Read_File(area.path / "saved" / "Save_Games" / "First.sav");
  const std::string second_save = Read_File(area.path / "saved" / "Save_Games" / "Second.sav");
  // Cuts out the text from CAMERA_POSITION up to the end of its line. A save without it gives an
  // empty string; with no line break after it, substr stops at the end of the text.
  const auto camera = [](const std::string &save) {
    const size_t at = save.find("CAMERA_POSITION ");
    return at == std::string::npos ? std::string() : save.substr(at, save.find('\n', at) - at);
  };
  // Without this, two saves that both lack the camera line would compare equal below and pass.
  EXPECT_NE("", camera(first_save));
  EXPECT_EQ(camera(first_save), camera(second_save));
  // The start camera is kept apart from the current one: it is still there after the level was
  // saved, loaded and saved again.
  EXPECT_NE(std::string::npos, second_save.find("START_CAMERA_POS 40. 45. 32."));
  // Both saves carry the level's own objects and its human player.
  for (const std::string *save : {&first_save, &second_save}) {
    EXPECT_NE(std::string::npos, save->find("BUILDING 100 \"Manor\""));
    EXPECT_NE(std::string::npos, save->find("CHARACTER 103 \"Peasant\""));
    EXPECT_NE(std::string::npos, save->find("NUM_HUMAN_PLAYERS 1 11"));
  }
}

TEST_F(Program_Run, Cancel_And_Yes_On_The_Profile_Screen_Quit) {
  const Run_Result run = Run({"--script", Script("cancel_on_profile_screen.txt")});
  EXPECT_EQ(0, run.status) << run.output;
  Expect_Picture(In_Area("question.png"));
  EXPECT_FALSE(std::filesystem::exists(In_Area("still_running.png")));
}

}  // namespace

namespace {

// The camera line of a save's client state.
std::string Camera_Line(const std::filesystem::path &save) {
  // The search includes the line break before the word, so only a match at the start of a line
  // counts. That break is then left out at both ends: with it at 10 and the next one at 32, the
  // result is the 21 characters from 11 to 31.
  const std::string text = Read_File(save);
  const size_t at = text.find("\nCAMERA_POSITION ");
  return at == std::string::npos ? std::string() : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

TEST_F(Program_Run, A_Level_Starts_Scrolls_At_The_Edge_Saves_On_Exit_And_The_Save_Starts_Where_It_Was) {
  const Run_Result first = Run({"--start-game", "Save_Games\\Basic Economy.lvl", "--script",
                                Script("game_push_left.txt"), "--save-on-exit", "first"});
  EXPECT_EQ(0, first.status) << first.output;
  EXPECT_NE(first.output.find("game start Save_Games\\Basic Economy.lvl\n"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("game begun\n"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("saved Save_Games\\first.sav\n"), std::string::npos) << first.output;
  const std::filesystem::path firstSave = area.path / "saved" / "Save_Games" / "first.sav";
  const std::string camera = Camera_Line(firstSave);
  // Stops here on a missing line, since the comparison with the second save would otherwise hold
  // for two empty strings.
  ASSERT_FALSE(camera.empty()) << Read_File(firstSave);
  // The level opens at its start camera (40, 45, 32) facing north-east; the
  // cursor held at the left edge carries it north-west.
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  ASSERT_EQ(3, std::sscanf(camera.c_str(), "CAMERA_POSITION %f %f %f", &x, &y, &z)) << camera;
  // North-west means x falling and z growing. From 40 and 32, both must have changed by more than
  // one unit, so a tiny drift does not count as scrolling.
  EXPECT_LT(x, 39.0f) << camera;
  EXPECT_GT(z, 33.0f) << camera;

  // This run has no script and so no cursor held at the edge: after 40 frames the camera must
  // still be where the save put it, to the last printed digit.
  const Run_Result second = Run({"--start-game", "Save_Games\\first.sav", "--frames", "40", "--save-on-exit", "second"});
  EXPECT_EQ(0, second.status) << second.output;
  EXPECT_NE(second.output.find("game begun\n"), std::string::npos) << second.output;
  EXPECT_EQ(camera, Camera_Line(area.path / "saved" / "Save_Games" / "second.sav"));
  // A frame-limited run says how fast it drew the game, counted from its
  // beginning: fewer frames than the run's.
  const size_t begun = second.output.find("game begun\n");
  // Searching from the start of the game passes over any earlier mention of frames. If the game
  // never began, begun is npos, this search finds nothing either, and the next check ends the
  // test.
  const size_t rate = second.output.find("frames ", begun);
  ASSERT_NE(rate, std::string::npos) << second.output;
  uint32_t frames = 0;
  uint32_t ms = 0;
  double perSecond = 0.0;
  ASSERT_EQ(3, std::sscanf(second.output.c_str() + rate, "frames %u in %u ms: %lf frames per second", &frames, &ms,
                           &perSecond))
      << second.output;
  EXPECT_GT(frames, 0u);
  EXPECT_LT(frames, 40u);
  // The time is the divisor below, so zero must end the test first.
  ASSERT_GT(ms, 0u);
  // Works the rate out again from the printed counts: 30 frames in 600 ms would be 1000.0 * 30 /
  // 600 = 50. The 1000.0 keeps the division from being a whole-number one, and 0.1 allows for
  // rounding in the printed figure.
  EXPECT_NEAR(perSecond, 1000.0 * frames / ms, 0.1);
}

// The camera runs on the application's time: with the game paused the
// held Right key still carries the view from the level's start camera.
TEST_F(Program_Run, The_Camera_Flies_While_The_Game_Is_Paused) {
  const Run_Result run = Run({"--start-game", "Save_Games\\Basic Economy.lvl", "--script",
                              Script("game_paused_camera.txt"), "--save-on-exit", "paused"});
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_NE(run.output.find("game begun\n"), std::string::npos) << run.output;
  const std::filesystem::path save = area.path / "saved" / "Save_Games" / "paused.sav";
  const std::string camera = Camera_Line(save);
  ASSERT_FALSE(camera.empty()) << run.output;
  EXPECT_NE(Read_File(save).find("PAUSED"), std::string::npos) << "the game is still paused";
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  ASSERT_EQ(3, std::sscanf(camera.c_str(), "CAMERA_POSITION %f %f %f", &x, &y, &z)) << camera;
  // The level starts at x = 40, so the view must have moved by more than 5 units while the game
  // stood still.
  EXPECT_GT(x, 45.0f) << camera;
  Expect_Picture(In_Area("paused_camera.png"));
}

TEST_F(Program_Run, Esc_Exit_To_Main_Menu_And_Yes_End_The_Game) {
  const Run_Result run = Run({"--start-game", "Save_Games\\Basic Economy.lvl", "--script",
                              Script("game_menu_exit_to_main_menu.txt"), "--save-on-exit", "unused"});
  EXPECT_EQ(0, run.status) << run.output;
  const size_t begun = run.output.find("game begun\n");
  ASSERT_NE(begun, std::string::npos) << run.output;
  // Looked for only after the beginning of the game, so an end printed before it would not count.
  EXPECT_NE(run.output.find("game end\n", begun), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("saved"), std::string::npos) << "no game runs at the end: " << run.output;
  Expect_Picture(In_Area("front_end_again.png"));
}

// The rings round selected units lie on the landscape the game's end
// deletes: they must go first. The rings are thin light marks: some of the
// box round the Peasants shows their colour, but little of it.
TEST_F(Program_Run, A_Game_Ended_With_Selection_Rings_On_The_Ground_Returns_To_The_Front_End) {
  const Run_Result run = Run({"--start-game", "Save_Games\\Basic Economy.lvl", "--script",
                              Script("game_rings_exit_to_main_menu.txt")});
  EXPECT_EQ(0, run.status) << run.output;
  const size_t begun = run.output.find("game begun\n");
  ASSERT_NE(begun, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("game end\n", begun), std::string::npos) << run.output;
  Expect_Picture(In_Area("rings.png"));
  Expect_Picture(In_Area("front_end_after_rings.png"));
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
  // An ASSERT inside Expect_Picture leaves only that helper and not this test, so the picture is
  // read again here with an ASSERT of its own before its pixels are used.
  ASSERT_TRUE(Read_Stored_Png(In_Area("rings.png"), width, height, pixels));
  int32_t ringColoured = 0;
  // The box is 160 by 95 pixels, 15200 in all. The count must therefore lie between 51 and 1519:
  // enough for rings to be there, too little for a filled patch of their colour.
  constexpr int32_t LEFT = 300, TOP = 150, RIGHT = 460, BOTTOM = 245;
  for (int32_t y = TOP; y < BOTTOM; ++y) {
    for (int32_t x = LEFT; x < RIGHT; ++x) {
      // Pixels lie row by row from the top, each with red in bits 16 to 23, green in 8 to 15 and
      // blue in 0 to 7.
      const uint32_t pixel = pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
      const uint32_t r = (pixel >> 16) & 0xFF;
      const uint32_t g = (pixel >> 8) & 0xFF;
      const uint32_t b = pixel & 0xFF;
      // Counts light yellow: 200, 190, 120 passes, while 190, 180, 140 fails because red is only
      // 50 above blue. White and light grey fail too, as their blue is not below 150.
      ringColoured += r > 180 && g > 170 && b < 150 && r > b + 60 ? 1 : 0;
    }
  }
  EXPECT_GT(ringColoured, 50);
  EXPECT_LT(ringColoured, (RIGHT - LEFT) * (BOTTOM - TOP) / 10);
}

TEST_F(Program_Run, A_Level_That_Does_Not_Load_Returns_To_The_Front_End_And_Nothing_Is_Saved) {
  const Run_Result run =
      Run({"--start-game", "Save_Games\\No Such Level.lvl", "--frames", "30", "--save-on-exit", "nothing"});
  // The start line is printed for a level that cannot be loaded too; only "game begun" tells that
  // loading worked. The failed start must still be closed by "game end", and with no game left
  // --save-on-exit has nothing to write.
  EXPECT_NE(run.output.find("game start Save_Games\\No Such Level.lvl\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("game end\n"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("game begun"), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(area.path / "saved" / "Save_Games" / "nothing.sav"));
}

// The box names the folder the player gave, whether it is missing or only
// lacks the data.
TEST_F(Program_Run, A_Data_Folder_Without_Data_Is_Named_In_The_Box) {
  // This folder exists but is empty, unlike the first case below. Both names hold a blank, so they
  // also have to come through the shell as one word, which Quoted sees to.
  const std::filesystem::path empty = area.path / "empty data";
  std::filesystem::create_directories(empty);
  const struct {
    std::string folder;
    std::string expected;
  } cases[] = {
      {In_Area("no such data"), "The data folder \"" + In_Area("no such data") + "\" does not exist."},
      {empty.string(), "The data folder is \"" + empty.string() + "\"."},
  };
  for (const auto &c : cases) {
    // Command has already put --data with the area's folder in front, so the option occurs twice
    // here. The later one must win, or the program would find its data and start.
    const Run_Result run = Run({"--data", c.folder, "--frames", "1"});
    EXPECT_NE(0, run.status) << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
  }
}

}  // namespace

}  // namespace quellvane_program_test
