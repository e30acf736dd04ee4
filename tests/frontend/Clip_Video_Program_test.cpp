#include "Program_Run.h"

#include "tests/platform/Raw_Avi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace clip_video_program_test {

namespace {

TEST_F(Program_Run, Without_The_Intro_Videos_Start_Up_Goes_On) {
  const Run_Result run = Run({"--frames", "5"});
  EXPECT_EQ(0, run.status) << run.output;
  // Neither video is there: start-up says nothing of them.
  EXPECT_EQ(run.output.find("video \""), std::string::npos) << run.output;
}

TEST_F(Program_Run, The_Intro_Video_Beside_The_Data_Plays_Until_A_Key_Skips_It) {
  std::filesystem::copy_file(std::filesystem::path(QV_DEFAULT_DATA_DIR) / "Pelmarsh Intro.avi",
                             area.path / "Pelmarsh Intro.avi");
  const Run_Result run = Run({"--script", Script("intro_video_skip.txt")});
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_EQ(run.output.find("video \"Corvanta.avi\""), std::string::npos) << run.output;
  // A few frames were shown before the key: not all 45 of its three seconds.
  const std::string line = "video \"Pelmarsh Intro.avi\" ";
  const size_t at = run.output.find(line);
  ASSERT_NE(at, std::string::npos) << run.output;
  size_t digits = 0;
  const int shown = std::stoi(run.output.substr(at + line.size()), &digits);
  EXPECT_EQ(run.output.compare(at + line.size() + digits, 16, " frames skipped\n"), 0) << run.output;
  EXPECT_GE(shown, 1);
  EXPECT_LT(shown, 45);
}

// A video whose stream claims a frame every million seconds waits a second
// a frame at most, so the script's key, pressed after three frames, skips
// it, and start up goes on.
TEST_F(Program_Run, An_Intro_Video_That_Lies_About_Its_Frame_Rate_Waits_At_Most_A_Second_A_Frame) {
  Write_Raw_Avi((area.path / "Corvanta.avi").string(), 8, 8, 10, 1000000, 1);
  const Run_Result run = Run({"--script", Script("intro_video_skip.txt")});
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_NE(run.output.find("video \"Corvanta.avi\" 3 frames skipped\n"), std::string::npos) << run.output;
}

}  // namespace

}  // namespace clip_video_program_test
