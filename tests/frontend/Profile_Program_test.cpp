#include "Program_Run.h"

#include "core/Text_Encoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace profile_program_test {

namespace {

TEST_F(Program_Run, The_New_Profile_Window_Shows_Its_Name_Box_And_Label_And_Makes_The_Typed_Profile) {
  const Run_Result run = Run({"--script", Script("new_profile_name.txt")});
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_TRUE(std::filesystem::exists(area.path / "saved" / "Users" / "Ada.usr")) << run.output;
  Expect_Picture(In_Area("new_profile.png"));
  Expect_Picture(In_Area("profiles.png"));
}

// The player is told which profile was set aside and where it now lies
// before a fresh one takes its name.
TEST_F(Program_Run, A_Damaged_Profile_Is_Set_Aside_And_The_Player_Told_Where) {
  const std::filesystem::path users = area.path / "saved" / "Users";
  std::filesystem::create_directories(users);
  std::ofstream(users / "Player.usr", std::ios::binary) << "not a profile";
  const Run_Result run = Run({"--script", Script("damaged_profile_told.txt")});
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_EQ("not a profile", Read_File(users / "Player.usr.bad"));
  EXPECT_TRUE(std::filesystem::exists(users / "Player.usr"));
  const std::string told = "The profile \"users\\Player.usr\" could not be read. It was set aside as \"" +
                           (users / "Player.usr.bad").string() + "\".";
  EXPECT_NE(std::string::npos, run.output.find(told)) << run.output;
  Expect_Picture(In_Area("profiles.png"));
}

// A hand-written plain text where the program keeps bytes is still the
// remembered profile, and is kept the program's way afterwards.
TEST_F(Program_Run, A_Remembered_Profile_Written_As_Plain_Text_Is_Still_Selected) {
  {
    const Run_Result first = Run({"--frames", "5"});
    ASSERT_EQ(0, first.status) << first.output;
  }
  std::ofstream(Settings_Folder() + "/registry.txt", std::ios::binary)
      << "quellvane-registry 1\nkey Software\\Pelmarsh\\Quellvane\nstring Active User Profile=Player\nend\n";
  const Run_Result run = Run({"--script", Script("remembered_profile_ok.txt")});
  EXPECT_EQ(0, run.status) << run.output;
  std::string bytes;
  EXPECT_TRUE(Settings().Query_Binary("Software\\Pelmarsh\\Quellvane", "Active User Profile", bytes));
  EXPECT_EQ(Wide_To_Utf16le_Bytes(L"Player"), bytes);
}

}  // namespace

}  // namespace profile_program_test
