#pragma once

#include "Stored_Png.h"

#include "core/File.h"
#include "core/Game_file_manager.h"
#include "platform/Registry.h"
#include "tests/Test_Paths.h"
#include "tests/core/Temp_Directory.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

// The whole program, headless on Mesa's software OpenGL, over a copy of
// the demo data with a saved area and a settings folder of its own.

struct Run_Result {
  int status = -1;
  std::string output;
};

inline std::string Quoted(const std::string &text) {
  std::string out = "'";
  for (const char c : text) {
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return out + "'";
}

// Runs a shell command line; its exit status and everything it printed.
inline Run_Result Run_Shell(const std::string &command) {
  Run_Result result;
  FILE *const pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return result;
  }
  char buffer[4096];
  size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    result.output.append(buffer, read);
  }
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

class Program_Run : public ::testing::Test {
 protected:
  Program_Run() {
    std::filesystem::copy_file(std::filesystem::path(QV_DEFAULT_DATA_DIR) / "data.pmp", area.path / "data.pmp");
    std::filesystem::create_directories(area.path / "settings");
  }

  // Runs quellvane in the area with the arguments; its exit status and
  // everything it printed.
  Run_Result Run(const std::vector<std::string> &arguments) const { return Run_Shell(Command(arguments)); }

  // The shell command line that runs quellvane in the area with the
  // arguments, its error output joined to its output.
  std::string Command(const std::vector<std::string> &arguments) const {
    std::string command = "cd " + Quoted(area.path.string()) +
                          " && SDL_VIDEODRIVER=offscreen QUELLVANE_CONFIG_DIR=" + Quoted(Settings_Folder()) +
                          " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " + Quoted(QUELLVANE_PROGRAM) +
                          " --data " + Quoted(area.path.string());
    for (const std::string &argument : arguments) {
      command += " " + Quoted(argument);
    }
    return command + " 2>&1";
  }

  // A file of the area's data pack as text; empty, with a failure, when it
  // cannot be read.
  std::string Packed_Text(const wchar_t *name) const {
    if (Game_file_manager::Start(area.path.wstring()) != Game_file_manager::MOUNTED) {
      ADD_FAILURE() << "the area's data pack does not mount";
      return std::string();
    }
    std::string text;
    if (File *const file = Game_file_manager::Get()->Open(name, false, true, false, false, false)) {
      const uint32_t size = file->Get_Size();
      if (const uint8_t *const bytes = file->Map(size, 0)) {
        text.assign(reinterpret_cast<const char *>(bytes), size);
        file->Release_Map(bytes);
      }
      file->Release();
    }
    Delete_Game_File_Manager();
    if (text.empty()) {
      ADD_FAILURE() << "the data pack holds no readable file of that name";
    }
    return text;
  }

  std::string Settings_Folder() const { return (area.path / "settings").string(); }
  std::string In_Area(const std::string &name) const { return (area.path / name).string(); }

  platform::Registry Settings() const {
    platform::Registry store(Settings_Folder() + "/registry.txt");
    store.Load();
    return store;
  }

  // The picture is the game's size and shows more than one colour.
  static void Expect_Picture(const std::string &path) {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(Read_Stored_Png(path, width, height, pixels)) << path;
    EXPECT_EQ(640u, width) << path;
    EXPECT_EQ(480u, height) << path;
    EXPECT_GT(std::set<uint32_t>(pixels.begin(), pixels.end()).size(), 1u) << path;
  }

  Temp_Directory area;
};

// A script of tests/frontend/scripts.
inline std::string Script(const char *name) { return std::string(QV_FRONTEND_SCRIPTS_DIR) + "/" + name; }

inline std::string Read_File(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
