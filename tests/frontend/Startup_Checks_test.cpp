/*
 * Pins the limits and the parsing behind the startup checks: memory sizes, version texts, the
 * wrong-build message and the state of the data folder. The parsing and memory functions work on
 * plain values and are tested from tables. Check_Data looks at the mounted game files, so its
 * tests write the files first, mount them with Start, and then check.
 */
#include "frontend/Startup_Checks.h"

#include "core/Game_file_manager.h"
#include "tests/core/Temp_Directory.h"

#include <gtest/gtest.h>

namespace startup_checks_test {

namespace {

// 127 MiB is 133169152 bytes and 417 MiB is 437256192; each limit itself passes and one byte less
// fails. When both are short, the lack of memory is the one reported.
TEST(Startup_Checks, Memory_Needs_127_MiB_And_417_MiB_With_Swap) {
  const uint64_t plenty = 8ull << 30;
  const struct {
    uint64_t physical;
    uint64_t withSwap;
    Memory_Check result;
  } cases[] = {
      {133169152, plenty, Memory_Check::Enough},
      {133169151, plenty, Memory_Check::Too_Little_Memory},
      {133169151, 133169151, Memory_Check::Too_Little_Memory},
      {plenty, 437256192, Memory_Check::Enough},
      {133169152, 437256191, Memory_Check::Little_Swap},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(c.result, Check_Memory(c.physical, c.withSwap)) << c.physical << " " << c.withSwap;
  }
}

// Commas and dots both separate, with or without spaces. Fewer than four numbers, or letters in
// their place, give -1.
TEST(Startup_Checks, The_Build_Number_Is_The_Fourth_Number_Of_The_File_Version) {
  const struct {
    const char *version;
    int32_t build;
  } cases[] = {
      {"1, 0, 0, 123", 123}, {"1.0.0.124", 124}, {"1,0,0,7", 7}, {"1.0.0", -1}, {"", -1}, {"a.b.c.d", -1},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(c.build, Parse_Build_Number(c.version)) << c.version;
  }
  // The running program's own version text must parse too, not end in -1.
  EXPECT_GE(Parse_Build_Number(Exe_File_Version()), 0);
}

// Leading spaces are skipped, and text without a number gives 0. The first 259 characters count:
// after 258 spaces the 7 is the 259th and is read, after 259 it is cut off.
TEST(Startup_Checks, Data_Version_Text_Gives_Its_Leading_Number) {
  const struct {
    std::string text;
    int32_t value;
  } cases[] = {
      {"123", 123}, {"123\n", 123}, {"  124 build", 124}, {"", 0}, {"x12", 0}, {"-5", -5},
      {std::string(259, ' ') + "7", 0},
      {std::string(258, ' ') + "7", 7},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(c.value, Data_Version_Value(c.text)) << c.text.size();
  }
}

// The first two %d are filled in order; a third, a lone % and %s stay as they are. With a single
// %d the second number is dropped.
TEST(Startup_Checks, The_Wrong_Build_Text_Names_The_Data_Then_The_Program) {
  EXPECT_EQ(L"data 123, program 124, 100% %d", Replace_Two_Numbers(L"data %d, program %d, 100% %d", 123, 124));
  EXPECT_EQ(L"%s and 5", Replace_Two_Numbers(L"%s and %d", 5, 6));
}

class Data_Folder : public ::testing::Test {
 protected:
  void Start() { ASSERT_EQ(Game_file_manager::MOUNTED, Game_file_manager::Start(root.Wide())); }
  // Runs before root is destroyed, so the manager is gone before its directory object.
  ~Data_Folder() override { Delete_Game_File_Manager(); }
  Temp_Directory root;
};

TEST_F(Data_Folder, Version_123_Passes_Build_123_And_Fails_Build_124) {
  root.Write("data.pmp/This Is New Data.txt", "");
  root.Write("data.pmp/version.txt", "123");
  Start();
  int32_t dataVersion = 0;
  EXPECT_EQ(Data_Check::Good, Check_Data(123, dataVersion));
  EXPECT_EQ(Data_Check::Wrong_Build, Check_Data(124, dataVersion));
  // The version is handed back on a failed check as well.
  EXPECT_EQ(123, dataVersion);
}

TEST_F(Data_Folder, Missing_New_Data_Marker_Is_Old_Data_And_Missing_Version_Is_No_Check) {
  root.Write("data.pmp/version.txt", "123");
  Start();
  int32_t dataVersion = 0;
  EXPECT_EQ(Data_Check::Old_Data, Check_Data(123, dataVersion));
  // The manager is dropped before the files change and started afresh, so the second check sees
  // the new folder contents.
  Delete_Game_File_Manager();
  std::filesystem::remove(root.path / "data.pmp" / "version.txt");
  root.Write("data.pmp/This Is New Data.txt", "");
  Start();
  EXPECT_EQ(Data_Check::Good, Check_Data(999, dataVersion));
}

}  // namespace

}  // namespace startup_checks_test
