/*
 * Pins down the bytes Multiplayer_Results_File makes from a list of players and where they land on
 * disk. Bytes builds the whole file in memory, and Text drops its two-byte mark so that tests can
 * compare plain lines. Write is checked against the output of Bytes, so the layout itself rests on
 * the earlier tests alone.
 */
#include "frontend/Multiplayer_Results_File.h"

#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"
#include "tests/core/Temp_Directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace multiplayer_results_test {

namespace {

using Player = Multiplayer_Results_File::Player;

Player Human(const std::wstring &name, const float score, const float rest = 0.0f) {
  return Player{name, true, {score, rest, rest, rest, rest, rest}};
}

// The file's text after its byte-order mark.
std::wstring Text(const std::vector<uint8_t> &bytes) {
  // Needs at least the two mark bytes: with fewer, the unsigned subtraction would wrap to a huge
  // length.
  return Utf16le_Bytes_To_Wide(bytes.data() + 2, bytes.size() - 2);
}

TEST(Multiplayer_Results, Humans_Go_From_Lowest_Score_With_The_Later_Of_Equal_Scores_First) {
  Player computer{L"Camp", false, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f}};
  // Ann and Cy tie at 50 and Cy comes later in the list, so Cy is written first; the two computer
  // players get no line. Rounding down would turn -2.7 into -3, where the cut gives -2.
  const std::vector<Player> players = {Human(L"Ann", 50.0f), computer, Human(L"Bo", 20.0f, 3.9f),
                                       Human(L"Cy", 50.0f, -2.7f), Player{L"Wolves", false, {}}};
  const std::vector<uint8_t> bytes = Multiplayer_Results_File::Bytes(players);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xFE);
  // Values are cut towards zero, whatever their sign.
  EXPECT_EQ(Text(bytes),
            L"\"Bo\" 20 3 3 3 3 3\r\n"
            L"\"Cy\" 50 -2 -2 -2 -2 -2\r\n"
            L"\"Ann\" 50 0 0 0 0 0\r\n"
            L"\r\n");
}

// A peer's name with a quote and a line break would end its field and
// forge a line of its own: they are left out, other characters kept.
TEST(Multiplayer_Results, Quotes_And_Control_Characters_Are_Left_Out_Of_Names) {
  // The kept ! and ~ are the direct neighbours of the dropped quote (0x22) and 0x7F, so a range
  // one too wide would show.
  const std::vector<Player> players = {Human(L"Ev\"e\" 999 9 9 9 9 9\r\n\"Mal\tlory\x7F", 10.0f),
                                       Human(L"Ann \u00e9!~", 5.0f)};
  EXPECT_EQ(Text(Multiplayer_Results_File::Bytes(players)),
            L"\"Ann \u00e9!~\" 5 0 0 0 0 0\r\n"
            L"\"Eve 999 9 9 9 9 9Mallory\" 10 0 0 0 0 0\r\n"
            L"\r\n");
}

TEST(Multiplayer_Results, A_Game_Without_Humans_Writes_The_Mark_And_One_Line_End) {
  const std::vector<Player> players = {Player{L"Camp", false, {9.0f}}};
  // The closing empty line is written even with no lines before it, each character low byte first.
  EXPECT_EQ(Multiplayer_Results_File::Bytes(players), (std::vector<uint8_t>{0xFF, 0xFE, '\r', 0, '\n', 0}));
  EXPECT_EQ(Multiplayer_Results_File::Bytes({}), (std::vector<uint8_t>{0xFF, 0xFE, '\r', 0, '\n', 0}));
}

// The file goes with the player's other files, whatever folder the
// program was started from.
TEST(Multiplayer_Results, Write_Replaces_The_File_In_The_Saved_Area_And_Skips_One_That_Cannot_Be_Opened) {
  const std::vector<Player> players = {Human(L"Ann", 1.5f)};
  Temp_Directory root;
  root.Write("data.pmp/.keep", "");
  // Longer than the 44 bytes that replace it, so an old tail left behind would fail the
  // comparison.
  root.Write("saved/MP_Results.txt", std::string(100, 'x'));
  Game_file_manager files(root.Wide());
  ASSERT_EQ(files.Mount_Areas(), Game_file_manager::MOUNTED);
  ASSERT_TRUE(Multiplayer_Results_File::Write(files, players));
  const std::vector<uint8_t> expected = Multiplayer_Results_File::Bytes(players);
  EXPECT_EQ(root.Read("saved/MP_Results.txt"), std::string(expected.begin(), expected.end()));
  EXPECT_FALSE(root.Exists("MP_Results.txt"));

  Temp_Directory blocked;
  blocked.Write("data.pmp/.keep", "");
  // A folder stands where the file should go, so it cannot be opened for writing.
  blocked.Write("saved/MP_Results.txt/.keep", "");
  Game_file_manager blockedFiles(blocked.Wide());
  ASSERT_EQ(blockedFiles.Mount_Areas(), Game_file_manager::MOUNTED);
  EXPECT_FALSE(Multiplayer_Results_File::Write(blockedFiles, players));
}

}  // namespace

}  // namespace multiplayer_results_test
