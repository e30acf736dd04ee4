#include "Program_Run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace readme_examples_program_test {

namespace {

constexpr const char *PROGRAM_AS_WRITTEN = "build/frontend/quellvane";

// The headless program runs the README shows, each as its words: the
// program's path first.
std::vector<std::vector<std::string>> Readme_Program_Runs() {
  std::ifstream readme(std::filesystem::path(QV_SOURCE_DIR) / "README.md");
  std::vector<std::vector<std::string>> runs;
  std::string line;
  while (std::getline(readme, line)) {
    std::istringstream words(line);
    std::vector<std::string> run;
    for (std::string word; words >> word;) {
      run.push_back(word);
    }
    if (!run.empty() && run.front() == PROGRAM_AS_WRITTEN) {
      runs.push_back(run);
    }
  }
  return runs;
}

// On the default data as the build makes it, intro videos included: what
// a reader of the README starts.
class Readme_Run : public Program_Run {
 protected:
  Readme_Run() {
    for (const auto &entry : std::filesystem::directory_iterator(QV_DEFAULT_DATA_DIR)) {
      if (entry.is_regular_file() && entry.path().filename() != "data.pmp") {
        std::filesystem::copy_file(entry.path(), area.path / entry.path().filename());
      }
    }
  }
};

TEST_F(Readme_Run, Every_Headless_Example_Of_The_Readme_Runs_As_Written) {
  const std::vector<std::vector<std::string>> runs = Readme_Program_Runs();
  ASSERT_GE(runs.size(), 3u);
  bool gamePlayed = false;
  for (const std::vector<std::string> &written : runs) {
    std::vector<std::string> arguments(written.begin() + 1, written.end());
    for (std::string &argument : arguments) {
      if (argument.starts_with("tests/")) {
        argument = (std::filesystem::path(QV_SOURCE_DIR) / argument).string();
      }
    }
    const std::string shown = Quoted(written.back());
    SCOPED_TRACE(shown);
    const Run_Result run = Run(arguments);
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_FALSE(std::filesystem::exists(In_Area("still_running.png"))) << run.output;
    std::filesystem::remove(In_Area("still_running.png"));
    if (run.output.find("game start ") != std::string::npos) {
      EXPECT_NE(run.output.find("game end\n"), std::string::npos) << run.output;
      gamePlayed = true;
    }
  }
  EXPECT_TRUE(gamePlayed);
  // The screenshot shows the front end, not the intro video's black first
  // frame.
  Expect_Picture(In_Area("front.png"));
}

}  // namespace

}  // namespace readme_examples_program_test
