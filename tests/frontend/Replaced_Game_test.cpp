#include "core/Game_file_manager.h"
#include "frontend/Replaced_Game.h"
#include "tests/core/Temp_Directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <cwctype>
#include <optional>
#include <string>

namespace replaced_game_test {

namespace {

// The game root with the waiting copy in the saved area and, per case,
// files of the kept names elsewhere.
class Replaced_Game_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    Delete_Game_File_Manager();
    root.Write("data.pmp/This Is New Data.txt", "");
    root.Write("saved/Save_Games/Replaced Game.tmp", "the running game");
  }
  void TearDown() override { Delete_Game_File_Manager(); }
  std::wstring Keep() {
    EXPECT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    return Replaced_Game::Keep_As_Save(*Game_file_manager::Get(), L"2026-12-18 06.02.11");
  }

  Temp_Directory root;
};

// A name any area holds is passed over: a data or cache file of that name
// would be read in place of the kept game.
TEST_F(Replaced_Game_Test, The_Copy_Takes_The_First_Name_No_Area_Holds) {
  const struct {
    const char *taken;
    const wchar_t *kept;
    const char *file;
  } cases[] = {
      {nullptr, L"Replaced Game", "Replaced Game.sav"},
      {"saved/Save_Games/Replaced Game.sav", L"Replaced Game 2", "Replaced Game 2.sav"},
      {"data.pmp/Save_Games/Replaced Game.sav", L"Replaced Game 2", "Replaced Game 2.sav"},
      {"data_used/Save_Games/Replaced Game.sav", L"Replaced Game 2", "Replaced Game 2.sav"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.taken != nullptr ? c.taken : "none");
    Delete_Game_File_Manager();
    std::filesystem::remove_all(root.path / "saved");
    std::filesystem::remove_all(root.path / "data_used");
    std::filesystem::remove(root.path / "data.pmp/Save_Games/Replaced Game.sav");
    root.Write("saved/Save_Games/Replaced Game.tmp", "the running game");
    if (c.taken != nullptr) {
      root.Write(c.taken, "another game");
    }
    EXPECT_EQ(Keep(), c.kept);
    EXPECT_EQ(root.Read(std::string("saved/Save_Games/") + c.file), "the running game");
    EXPECT_FALSE(root.Exists("saved/Save_Games/Replaced Game.tmp"));
  }
}

// With every numbered name taken the copy is still kept under a name of
// its own, never left where the next load writes over it.
TEST_F(Replaced_Game_Test, With_Every_Numbered_Name_Taken_The_Copy_Takes_The_Stamp) {
  root.Write("saved/Save_Games/Replaced Game.sav", "game 1");
  for (int32_t number = 2; number <= Replaced_Game::MOST_NUMBERED; ++number) {
    root.Write("saved/Save_Games/Replaced Game " + std::to_string(number) + ".sav", "game");
  }
  EXPECT_EQ(Keep(), L"Replaced Game 2026-12-18 06.02.11");
  EXPECT_EQ(root.Read("saved/Save_Games/Replaced Game 2026-12-18 06.02.11.sav"), "the running game");
  EXPECT_FALSE(root.Exists("saved/Save_Games/Replaced Game.tmp"));
  EXPECT_EQ(root.Read("saved/Save_Games/Replaced Game.sav"), "game 1");
}

// The local time zone set for a test, and the machine's put back after it.
class Time_Zone {
 public:
  explicit Time_Zone(const char *zone) {
    if (const char *const old = std::getenv("TZ")) {
      saved = old;
    }
    setenv("TZ", zone, 1);
    tzset();
  }
  ~Time_Zone() {
    if (saved) {
      setenv("TZ", saved->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  Time_Zone(const Time_Zone &) = delete;
  Time_Zone &operator=(const Time_Zone &) = delete;

 private:
  std::optional<std::string> saved;
};

// The stamp a kept game is named by when every numbered name is taken: the
// local date and time, "YYYY-MM-DD HH.MM.SS", with no colon a file name
// may not hold. Read back, it is the time it was made, in a zone half an
// hour off the hour from universal time.
TEST(Replaced_Game_Stamp, Names_The_Local_Date_And_Time_As_A_File_Name_Holds_Them) {
  const Time_Zone zone("QVT-5:30");
  const std::time_t before = std::time(nullptr);
  const std::wstring stamp = Replaced_Game::Time_Stamp();
  const std::time_t after = std::time(nullptr);
  ASSERT_EQ(stamp.size(), 19u) << std::string(stamp.begin(), stamp.end());
  for (size_t i = 0; i < stamp.size(); ++i) {
    const wchar_t expected = i == 4 || i == 7 ? L'-' : i == 10 ? L' ' : i == 13 || i == 16 ? L'.' : L'0';
    if (expected == L'0') {
      EXPECT_TRUE(std::iswdigit(stamp[i])) << i;
    } else {
      EXPECT_EQ(stamp[i], expected) << i;
    }
  }
  const auto field = [&stamp](const size_t at, const size_t length) {
    return std::stoi(std::wstring(stamp, at, length));
  };
  std::tm read{};
  read.tm_year = field(0, 4) - 1900;
  read.tm_mon = field(5, 2) - 1;
  read.tm_mday = field(8, 2);
  read.tm_hour = field(11, 2);
  read.tm_min = field(14, 2);
  read.tm_sec = field(17, 2);
  read.tm_isdst = -1;
  const std::time_t made = std::mktime(&read);
  EXPECT_GE(made, before);
  EXPECT_LE(made, after);
}

}  // namespace

}  // namespace replaced_game_test
