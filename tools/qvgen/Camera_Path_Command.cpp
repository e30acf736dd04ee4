#include "tools/qvgen/Qvgen_Command.h"
#include "v/Structures/Camera_path.h"
#include "v/Structures/Spatial.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A camera path recipe ("data/models/*.campath"):
//   PATH <path>                       the "CPth" file to write, "/" between
//                                     folders, the rest of the line
//   KEY <ms> x y z <pitch> <heading>  a key ms after the one before (the
//                                     first key's ms is not used), angles in
//                                     degrees, pitch up and heading from +z
//                                     towards -x
// Blank lines and lines from "#" on are skipped.
struct Path_Recipe {
  std::string file;
  std::unique_ptr<Camera_path> path = std::make_unique<Camera_path>();
};

bool Camera_Path_Parse_Number(const std::string &word, float &out) {
  const char *const last = word.data() + word.size();
  const auto [end, error] = std::from_chars(word.data(), last, out);
  return !word.empty() && error == std::errc() && end == last && std::isfinite(out);
}

bool Parse_Key(std::istringstream &words, Camera_path &path) {
  std::string word;
  float values[6];
  for (float &value : values) {
    if (!(words >> word) || !Camera_Path_Parse_Number(word, value)) {
      return false;
    }
  }
  if (words >> word || values[0] < 0.0f || values[0] != std::floor(values[0]) || values[0] > 3600000.0f) {
    return false;
  }
  constexpr float RADIANS = std::numbers::pi_v<float> / 180.0f;
  Spatial spatial;
  spatial.position = {values[1], values[2], values[3]};
  spatial.pitch = values[4] * RADIANS;
  spatial.heading = values[5] * RADIANS;
  path.Append_Key(spatial, static_cast<uint32_t>(values[0]));
  return true;
}

bool Parse_Recipes(const std::string &text, std::vector<Path_Recipe> &recipes, std::string &error) {
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string keyword;
    if (!(words >> keyword)) {
      continue;
    }
    if (keyword == "PATH") {
      std::string rest;
      std::getline(words >> std::ws, rest);
      while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\r' || rest.back() == '\t')) {
        rest.pop_back();
      }
      if (rest.empty()) {
        error = "line " + std::to_string(number) + ": PATH needs a file";
        return false;
      }
      recipes.emplace_back().file = rest;
    } else if (keyword == "KEY" && !recipes.empty()) {
      if (!Parse_Key(words, *recipes.back().path)) {
        error = "line " + std::to_string(number) + ": KEY takes ms x y z pitch heading";
        return false;
      }
    } else {
      error = "line " + std::to_string(number) + ": unexpected \"" + keyword + "\"";
      return false;
    }
  }
  return true;
}

// Writes a path after reading it back with the engine's own reader, so that
// no file the game cannot play leaves the build.
bool Write_Path(const Path_Recipe &recipe, const fs::path &stage) {
  if (recipe.path->Key_Count() < 2) {
    std::fprintf(stderr, "qvgen campath: %s needs two keys or more\n", recipe.file.c_str());
    return false;
  }
  const std::vector<uint8_t> bytes = recipe.path->File_Bytes();
  Camera_path check;
  if (!check.Read_Bytes(bytes, recipe.file)) {
    std::fprintf(stderr, "qvgen campath: %s\n", check.Error().c_str());
    return false;
  }
  const fs::path path = stage / recipe.file;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "qvgen campath: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

// qvgen campath RECIPES STAGE: every "*.campath" file of the folder RECIPES
// becomes "CPth" camera paths under STAGE.
int Run_Camera_Path(const std::vector<std::string> &arguments) {
  if (arguments.size() != 2) {
    std::fprintf(stderr, "usage: qvgen campath RECIPES STAGE\n");
    return 2;
  }
  std::vector<fs::path> files;
  std::error_code error;
  for (const fs::directory_entry &entry : fs::directory_iterator(arguments[0], error)) {
    if (entry.path().extension() == ".campath") {
      files.push_back(entry.path());
    }
  }
  if (error) {
    std::fprintf(stderr, "qvgen campath: cannot list %s\n", arguments[0].c_str());
    return 1;
  }
  std::sort(files.begin(), files.end());
  for (const fs::path &file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Path_Recipe> recipes;
    std::string why;
    if (!Parse_Recipes(text, recipes, why)) {
      std::fprintf(stderr, "qvgen campath: %s: %s\n", file.string().c_str(), why.c_str());
      return 1;
    }
    for (const Path_Recipe &recipe : recipes) {
      if (!Write_Path(recipe, fs::path(arguments[1]))) {
        return 1;
      }
    }
  }
  return 0;
}

const Qvgen_Command_Registration cameraPathRegistration("campath", "campath RECIPES STAGE", Run_Camera_Path);

}  // namespace
