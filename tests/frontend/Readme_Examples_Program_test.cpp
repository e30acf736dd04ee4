#include "Program_Run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace readme_examples_program_test {

namespace {

constexpr const char *PROGRAM_AS_WRITTEN = "build/frontend/quellvane";
constexpr const char *QVTOOL_AS_WRITTEN = "build/tools/qvtool/qvtool";

// A command line the documents show as code, with where it stands.
struct Shown_Command {
  std::string place;
  std::vector<std::string> words;
};

// The words of a command line as the shell reads them: blanks part them,
// a backslash keeps the next character, double quotes hold blanks (a
// backslash in them keeps only a \, " or $), single quotes hold everything.
std::vector<std::string> Shell_Words(const std::string &line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  for (size_t at = 0; at < line.size(); ++at) {
    const char c = line[at];
    if (c == ' ' || c == '\t') {
      if (inWord) {
        words.push_back(word);
      }
      word.clear();
      inWord = false;
    } else if (c == '"') {
      inWord = true;
      for (++at; at < line.size() && line[at] != '"'; ++at) {
        if (line[at] == '\\' && at + 1 < line.size() &&
            (line[at + 1] == '\\' || line[at + 1] == '"' || line[at + 1] == '$')) {
          ++at;
        }
        word += line[at];
      }
    } else if (c == '\'') {
      inWord = true;
      for (++at; at < line.size() && line[at] != '\''; ++at) {
        word += line[at];
      }
    } else {
      inWord = true;
      if (c == '\\' && at + 1 < line.size()) {
        ++at;
      }
      word += line[at];
    }
  }
  if (inWord) {
    words.push_back(word);
  }
  return words;
}

// The code blocks' command lines of the README and of every document in
// docs/: lines indented four spaces or more after a blank line (a line
// ending in a backslash goes on in the next), outside fenced blocks, which
// hold pictures. Settings of the environment before the program are left
// out: the runs set their own.
std::vector<Shown_Command> Shown_Commands() {
  std::vector<std::filesystem::path> documents{std::filesystem::path(QV_SOURCE_DIR) / "README.md"};
  std::vector<std::filesystem::path> docs;
  for (const auto &entry : std::filesystem::directory_iterator(std::filesystem::path(QV_SOURCE_DIR) / "docs")) {
    if (entry.path().extension() == ".md") {
      docs.push_back(entry.path());
    }
  }
  std::sort(docs.begin(), docs.end());
  documents.insert(documents.end(), docs.begin(), docs.end());

  std::vector<Shown_Command> commands;
  for (const std::filesystem::path &document : documents) {
    std::ifstream in(document);
    const std::string name = std::filesystem::relative(document, QV_SOURCE_DIR).string();
    std::string line;
    bool fenced = false;
    bool afterBlank = true;
    std::string text;
    int number = 0;
    int first = 0;
    while (std::getline(in, line)) {
      ++number;
      if (line.starts_with("```")) {
        fenced = !fenced;
      }
      const bool code = !fenced && line.starts_with("    ") && line.find_first_not_of(' ') != std::string::npos;
      if (code && (afterBlank || !text.empty())) {
        if (text.empty()) {
          first = number;
        }
        text += line;
        if (text.ends_with('\\')) {
          text.pop_back();
          continue;
        }
        std::vector<std::string> words = Shell_Words(text);
        const auto program = std::find_if(words.begin(), words.end(), [](const std::string &word) {
          return word.find('=') == std::string::npos || word.starts_with("-");
        });
        commands.push_back({name + ":" + std::to_string(first), std::vector<std::string>(program, words.end())});
        text.clear();
      }
      afterBlank = line.find_first_not_of(" \t") == std::string::npos;
    }
  }
  return commands;
}

// The checkout's and the build's folders for the paths the documents
// write relative to the checkout.
std::string Resolved(const std::string &argument) {
  if (argument.starts_with("tests/")) {
    return (std::filesystem::path(QV_SOURCE_DIR) / argument).string();
  }
  if (argument.starts_with("build/")) {
    return (std::filesystem::path(QV_DEFAULT_DATA_DIR).parent_path() / argument.substr(6)).string();
  }
  return argument;
}

// On the default data as the build makes it, intro videos included: what
// a reader of the documents starts.
class Readme_Run : public Program_Run {
 protected:
  Readme_Run() {
    for (const auto &entry : std::filesystem::directory_iterator(QV_DEFAULT_DATA_DIR)) {
      if (entry.is_regular_file() && entry.path().filename() != "data.pmp") {
        std::filesystem::copy_file(entry.path(), area.path / entry.path().filename());
      }
    }
  }

  // qvtool in the area, on the area's data unless the command names its own.
  Run_Result Run_Qvtool(std::vector<std::string> arguments) const {
    if (!arguments.empty() && std::find(arguments.begin(), arguments.end(), "--data") == arguments.end()) {
      arguments.insert(arguments.begin() + 1, {"--data", area.path.string()});
    }
    std::string command = "cd " + Quoted(area.path.string()) +
                          " && SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " +
                          Quoted(QVTOOL_PROGRAM);
    for (const std::string &argument : arguments) {
      command += " " + Quoted(argument);
    }
    command += " 2>&1";
    return Run_Shell(command);
  }
};

TEST_F(Readme_Run, Every_Command_Of_The_Readme_And_The_Documents_Runs_As_Written) {
  const std::vector<Shown_Command> commands = Shown_Commands();
  int programRuns = 0;
  int toolRuns = 0;
  bool gamePlayed = false;
  for (const Shown_Command &shown : commands) {
    ASSERT_FALSE(shown.words.empty()) << shown.place;
    SCOPED_TRACE(shown.place);
    const std::string &program = shown.words.front();
    // The two commands that set up, build and run everything: the test
    // run is one of them.
    if (program == "scripts/run" || program == "scripts/test") {
      EXPECT_EQ(1u, shown.words.size());
      continue;
    }
    std::vector<std::string> arguments;
    for (auto word = shown.words.begin() + 1; word != shown.words.end(); ++word) {
      arguments.push_back(Resolved(*word));
    }
    if (program == QVTOOL_AS_WRITTEN) {
      const Run_Result run = Run_Qvtool(arguments);
      EXPECT_EQ(0, run.status) << run.output;
      ++toolRuns;
      continue;
    }
    ASSERT_EQ(PROGRAM_AS_WRITTEN, program) << "a command no test runs";
    const Run_Result run = Run(arguments);
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_FALSE(std::filesystem::exists(In_Area("still_running.png"))) << run.output;
    std::filesystem::remove(In_Area("still_running.png"));
    if (run.output.find("game start ") != std::string::npos) {
      EXPECT_NE(run.output.find("game end\n"), std::string::npos) << run.output;
      gamePlayed = true;
    }
    ++programRuns;
  }
  EXPECT_GE(programRuns, 4);
  EXPECT_GE(toolRuns, 10);
  EXPECT_TRUE(gamePlayed);
  // The screenshot shows the front end, not the intro video's black first
  // frame; the README's picture is a game's frame, of the size the
  // committed one has.
  Expect_Picture(In_Area("front.png"));
  Expect_Picture(In_Area("game.png"));
  std::ifstream committed(std::filesystem::path(QV_SOURCE_DIR) / "docs" / "screenshot.png", std::ios::binary);
  std::vector<unsigned char> header(24);
  committed.read(reinterpret_cast<char *>(header.data()), static_cast<std::streamsize>(header.size()));
  ASSERT_TRUE(committed.good());
  const std::vector<unsigned char> expected{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                            0,    0,   2,   0x80, 0,   0,   1,    0xe0};
  EXPECT_EQ(expected, header);
}

}  // namespace

}  // namespace readme_examples_program_test
