#include "Program_Run.h"

#include "core/Text_Encoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace profile_names_program_test {

namespace {

// A name with a direction override would draw its row reversed, and a second
// "Good" could never be chosen: the profile screen lists both under their
// files' names, and the run says why.
TEST_F(Program_Run, Profiles_Are_Listed_Under_Names_A_Player_Could_Have_Typed_And_Each_Once) {
  const std::filesystem::path users = area.path / "saved" / "Users";
  std::filesystem::create_directories(users);
  const auto write = [&users](const char *leaf, const std::wstring &name) {
    std::ofstream(users / leaf, std::ios::binary)
        << "\xFF\xFE" + Wide_To_Utf16le_Bytes(L"User Name \"" + name + L"\" End_User");
  };
  write("Evil.usr", L"Ab\u202Ecd");
  write("Good.usr", L"Good");
  write("Other.usr", L"Good");
  const Run_Result run = Run({"--script", Script("profile_names_from_files.txt")});
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("\"users\\Evil.usr\" names itself \"Ab\\u202Ecd\", which is no name a "
                                               "profile may have; it is listed as \"Evil\""))
      << run.output;
  EXPECT_NE(std::string::npos,
            run.output.find("\"users\\Other.usr\" names itself \"Good\", which another profile has; it is listed as "
                            "\"Other\""))
      << run.output;
  Expect_Picture(In_Area("profiles.png"));
}

}  // namespace

}  // namespace profile_names_program_test
