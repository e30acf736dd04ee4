/*
 * Registers the "level" command, which fills in level templates and writes the finished levels
 * under the output folder. Run_Level gathers the templates in sorted order and gives each one's
 * text to Expand, which copies plain lines and hands each marker line to Write_Props. That
 * function parses the named map's sketch and appends a block for each prop letter. An error
 * travels back up as a string, and Run_Level prints it and stops at the first template that fails.
 */
#include "tools/qvgen/Map_Sketch.h"
#include "tools/qvgen/Qvgen_Command.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Props take the ids above those a level's author writes by hand.
constexpr int32_t FIRST_PROP_ID = 5000;
constexpr const char *TEMPLATE_SUFFIX = ".lvl.in";
// The trailing space belongs to the mark, so "@PROPS" without it is copied as ordinary text.
constexpr const char *PROPS_MARK = "@PROPS ";

// Binary mode keeps line endings as they are. On failure the text is left unchanged.
bool Read_Text(const fs::path &path, std::string &text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// A map is named by its folder under Maps: one plain name, never a path.
bool Is_Map_Name(const std::string &name) {
  // The name becomes both a folder and a file stem, so separators are refused; a dot is not among
  // the allowed characters either, so "a.b" fails too.
  return !name.empty() && name != "." && name != ".." && std::all_of(name.begin(), name.end(), [](const char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == ' ';
  });
}

// "%g" drops trailing zeros and keeps six significant digits: 15.0 gives "15" and 2.5 gives "2.5".
std::string Level_Number(const float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// The neutral player's PROP blocks for the map's prop letters, at the
// template line's indent, row by row from z = 0.
bool Write_Props(const fs::path &sourceDir, const std::string &mapName, const std::string &indent, int32_t &nextId,
                 std::string &out, std::string &error) {
  if (!Is_Map_Name(mapName)) {
    error = "\"" + mapName + "\" is no map name";
    return false;
  }
  std::string text;
  const fs::path sketchPath = sourceDir / "Maps" / mapName / (mapName + ".sketch");
  if (!Read_Text(sketchPath, text)) {
    error = "cannot read " + sketchPath.string();
    return false;
  }
  Map_Sketch sketch;
  if (!sketch.Parse(text, error)) {
    error = sketchPath.string() + ": " + error;
    return false;
  }
  for (uint32_t z = 0; z < sketch.propRows.size(); z++) {
    for (uint32_t x = 0; x < sketch.width; x++) {
      const char letter = sketch.propRows[z][x];
      if (letter == Map_Sketch::NO_PROP) {
        continue;
      }
      // The counter belongs to Expand, so a second marker in the same template carries on from the
      // first: three props take 5000 to 5002 and the next marker starts at 5003. Empty tiles use
      // up no id.
      const std::string id = std::to_string(nextId++);
      out += indent + "PROP " + id + " \"" + sketch.props.at(letter) + "\"\n";
      // The half moves the prop from the tile's corner to its centre, so column 3 lands at 3.5
      // tiles. The height comes second, between x and z.
      out += indent + "    POSITION " + Level_Number((static_cast<float>(x) + 0.5f) * Map_Sketch::TILE_SIZE) + " " +
             Level_Number(sketch.Tile_Centre_Height(x, z)) + " " +
             Level_Number((static_cast<float>(z) + 0.5f) * Map_Sketch::TILE_SIZE) + "\n";
      out += indent + "    APPEARANCE \"Default\" \"Default\"\n";
      out += indent + "END_PROP " + id + "\n\n";
    }
  }
  return true;
}

// Copies the template line by line; a line holding "@PROPS <map>@" becomes
// that map's PROP blocks.
bool Expand(const fs::path &sourceDir, const std::string &templateText, std::string &out, std::string &error) {
  // Ids start again for each template, not for each marker.
  int32_t nextId = FIRST_PROP_ID;
  size_t start = 0;
  while (start < templateText.size()) {
    size_t end = templateText.find('\n', start);
    // The newline stays part of the line, so plain lines come out byte for byte; a last line
    // without one runs to the end of the text.
    end = end == std::string::npos ? templateText.size() : end + 1;
    const std::string line = templateText.substr(start, end - start);
    start = end;
    const size_t mark = line.find(PROPS_MARK);
    if (mark == std::string::npos) {
      out += line;
      continue;
    }
    // In "  @PROPS Isle@" the mark is at 2, the name starts at 9 and the closing @ is at 13. The
    // two leading spaces become the blocks' indent, and whatever follows the closing @ is dropped
    // with the line.
    const size_t nameStart = mark + std::char_traits<char>::length(PROPS_MARK);
    const size_t close = line.find('@', nameStart);
    if (close == std::string::npos) {
      error = "@PROPS without its closing @";
      return false;
    }
    if (!Write_Props(sourceDir, line.substr(nameStart, close - nameStart), line.substr(0, mark), nextId, out,
                     error)) {
      return false;
    }
  }
  return true;
}

int Run_Level(const std::vector<std::string> &arguments) {
  if (arguments.size() != 2) {
    std::fprintf(stderr, "usage: qvgen level SOURCE_DIR OUT_DIR\n");
    return 2;
  }
  const fs::path sourceDir = arguments[0];
  const fs::path outDir = fs::path(arguments[1]) / "Save_Games";
  std::vector<fs::path> templates;
  std::error_code code;
  for (const fs::directory_entry &entry : fs::directory_iterator(sourceDir / "Save_Games", code)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > std::char_traits<char>::length(TEMPLATE_SUFFIX) && name.ends_with(TEMPLATE_SUFFIX)) {
      templates.push_back(entry.path());
    }
  }
  // Directory order is unspecified; sorting makes the same template fail first on every run.
  std::sort(templates.begin(), templates.end());
  fs::create_directories(outDir, code);
  for (const fs::path &path : templates) {
    std::string text;
    std::string level;
    std::string error;
    if (!Read_Text(path, text)) {
      error = "cannot be read";
    } else if (Expand(sourceDir, text, level, error)) {
      std::string name = path.filename().string();
      // Only ".in" goes, so "Isle.lvl.in" is written as "Isle.lvl".
      name.resize(name.size() - std::char_traits<char>::length(".in"));
      std::ofstream out(outDir / name, std::ios::binary | std::ios::trunc);
      out.write(level.data(), static_cast<std::streamsize>(level.size()));
      // Closing flushes the stream, so the test below also catches a write that fails late, such
      // as on a full disk.
      out.close();
      if (out) {
        continue;
      }
      error = "cannot write " + (outDir / name).string();
    }
    // Reached only on failure. Levels written before this one stay in place.
    std::fprintf(stderr, "qvgen level: %s: %s\n", path.string().c_str(), error.c_str());
    return 1;
  }
  return 0;
}

const Qvgen_Command_Registration levelRegistration("level", "level SOURCE_DIR OUT_DIR", Run_Level);

}  // namespace
