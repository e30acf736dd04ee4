/*
 * Turns the text of a map into a filled-in sketch and works out ground heights from it. Parse
 * clears the sketch and hands it to a reader, which fills it keyword by keyword, stops at the
 * first bad line and at the end checks that the letters in the grids are defined. SIZE has to come
 * before the grids; letters may be defined after them, since they are looked up only at the end.
 * The height functions index the finished rows directly, so they need a sketch that parsed.
 */
#include "tools/qvgen/Map_Sketch.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// Each channel is clamped before it is shifted, so a value out of range cannot spill into its
// neighbour: (300, -5, 16) gives 0xFF0010.
uint32_t Rgb(const int32_t r, const int32_t g, const int32_t b) {
  return static_cast<uint32_t>(std::clamp(r, 0, 255)) << 16 | static_cast<uint32_t>(std::clamp(g, 0, 255)) << 8 |
         static_cast<uint32_t>(std::clamp(b, 0, 255));
}

class Sketch_Reader {
 public:
  Sketch_Reader(Map_Sketch &sketch, const std::string &text) : sketch(sketch), in(text) {}

  bool Read(std::string &error) {
    std::string line;
    while (Next(line)) {
      if (!Read_Line(line)) {
        error = "line " + std::to_string(lineNumber) + ": " + problem;
        return false;
      }
    }
    // Faults found here concern the sketch as a whole, so they go out without a line number.
    if (!Check()) {
      error = problem;
      return false;
    }
    return true;
  }

 private:
  // Counts skipped lines as well, so that error messages give the line as an editor shows it. Grid
  // rows come through here too, so blank and # lines may stand between them.
  bool Next(std::string &line) {
    while (std::getline(in, line)) {
      lineNumber++;
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
      }
      const size_t first = line.find_first_not_of(" \t");
      if (first != std::string::npos && line[first] != '#') {
        return true;
      }
    }
    return false;
  }

  bool Fail(const std::string &why) {
    problem = why;
    return false;
  }

  bool Read_Line(const std::string &line) {
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    // The sides are unsigned, so -1 reads as 4294967295 and it is the upper bound that refuses it.
    if (keyword == "SIZE") {
      return (words >> sketch.width >> sketch.height) && sketch.width > 0 && sketch.height > 0 &&
                     sketch.width <= 4096 && sketch.height <= 4096
                 ? true
                 : Fail("SIZE needs two sides from 1 to 4096");
    }
    if (keyword == "HEIGHTMAP" || keyword == "TERRAIN_FILE" || keyword == "MINIMAP" || keyword == "SKY_DIRECTORY") {
      // The rest of the line: folder names hold blanks.
      std::string name;
      std::getline(words >> std::ws, name);
      name.erase(name.find_last_not_of(" \t") + 1);
      (keyword == "HEIGHTMAP" ? sketch.heightmap
       : keyword == "TERRAIN_FILE" ? sketch.terrainFile
       : keyword == "MINIMAP"      ? sketch.minimap
                                   : sketch.skyDirectory) = name;
      return !name.empty() ? true : Fail(keyword + " needs a name");
    }
    if (keyword == "HEIGHT_SCALE") {
      return (words >> sketch.heightScale) ? true : Fail("HEIGHT_SCALE needs a number");
    }
    if (keyword == "TEXTURE") {
      Map_Sketch::Texture texture;
      int32_t r = 0, g = 0, b = 0;
      if (!(words >> texture.name >> r >> g >> b)) {
        return Fail("TEXTURE needs a name and R G B");
      }
      texture.colour = Rgb(r, g, b);
      sketch.textures.push_back(texture);
      return true;
    }
    if (keyword == "GROUP") {
      std::string letter;
      Map_Sketch::Group group;
      int32_t r = 0, g = 0, b = 0;
      // The letter is read as a whole word so that one such as AB is refused instead of being
      // split.
      if (!(words >> letter >> group.name >> group.textureId >> r >> g >> b) || letter.size() != 1) {
        return Fail("GROUP needs a letter, a name, a texture id and R G B");
      }
      group.colour = Rgb(r, g, b);
      sketch.groups[letter[0]] = group;
      return true;
    }
    if (keyword == "LEVEL") {
      std::string letter;
      int32_t index = 0;
      // The index is read as a wide integer first: reading straight into a uint8_t would take one
      // character, so 7 would become 55.
      if (!(words >> letter >> index) || letter.size() != 1 || index < 0 || index > 255) {
        return Fail("LEVEL needs a letter and an index from 0 to 255");
      }
      sketch.levels[letter[0]] = static_cast<uint8_t>(index);
      return true;
    }
    if (keyword == "LAKE") {
      Map_Sketch::Lake lake;
      return (words >> lake.x >> lake.z >> lake.level) ? (sketch.lakes.push_back(lake), true)
                                                        : Fail("LAKE needs X Z LEVEL");
    }
    if (keyword == "PROP") {
      std::string letter;
      std::string name;
      words >> letter;
      std::getline(words >> std::ws, name);
      name.erase(name.find_last_not_of(" \t") + 1);
      if (letter.size() != 1 || letter[0] == Map_Sketch::NO_PROP || name.empty()) {
        return Fail("PROP needs a letter other than . and a blueprint name");
      }
      sketch.props[letter[0]] = name;
      return true;
    }
    if (keyword == "TILES" || keyword == "HEIGHTS" || keyword == "PROPS") {
      return Read_Rows(keyword == "TILES"     ? sketch.tileRows
                       : keyword == "HEIGHTS" ? sketch.heightRows
                                              : sketch.propRows,
                       keyword);
    }
    return Fail("unknown keyword " + keyword);
  }

  // Takes the lines after the keyword as the grid, in place of any grid read earlier under the
  // same keyword. A width of 0 means that SIZE has not been read.
  bool Read_Rows(std::vector<std::string> &rows, const std::string &keyword) {
    if (sketch.width == 0) {
      return Fail(keyword + " before SIZE");
    }
    rows.assign(sketch.height, std::string());
    for (uint32_t i = 0; i < sketch.height; i++) {
      std::string row;
      if (!Next(row)) {
        return Fail(keyword + " ends early");
      }
      row.erase(0, row.find_first_not_of(" \t"));
      row.erase(row.find_last_not_of(" \t") + 1);
      if (row.size() != sketch.width) {
        return Fail(keyword + " row is " + std::to_string(row.size()) + " wide, not " + std::to_string(sketch.width));
      }
      // The text starts with the last row: with a height of 3 the first line lands in rows[2] and
      // the third in rows[0].
      rows[sketch.height - 1 - i] = row;
    }
    return true;
  }

  bool Check() {
    if (sketch.tileRows.empty() || sketch.heightRows.empty()) {
      return Fail("a sketch needs TILES and HEIGHTS");
    }
    if (sketch.heightmap.empty() || sketch.terrainFile.empty() || sketch.minimap.empty() ||
        sketch.skyDirectory.empty()) {
      return Fail("a sketch needs HEIGHTMAP, TERRAIN_FILE, MINIMAP and SKY_DIRECTORY");
    }
    for (uint32_t z = 0; z < sketch.height; z++) {
      for (uint32_t x = 0; x < sketch.width; x++) {
        if (sketch.groups.count(sketch.tileRows[z][x]) == 0) {
          return Fail(std::string("tile letter ") + sketch.tileRows[z][x] + " has no GROUP");
        }
        if (sketch.levels.count(sketch.heightRows[z][x]) == 0) {
          return Fail(std::string("height letter ") + sketch.heightRows[z][x] + " has no LEVEL");
        }
        if (!sketch.propRows.empty() && sketch.propRows[z][x] != Map_Sketch::NO_PROP &&
            sketch.props.count(sketch.propRows[z][x]) == 0) {
          return Fail(std::string("prop letter ") + sketch.propRows[z][x] + " has no PROP");
        }
      }
    }
    return true;
  }

  Map_Sketch &sketch;
  std::istringstream in;
  int32_t lineNumber = 0;
  std::string problem;
};

}  // namespace

// Starts from a default sketch so that nothing of an earlier parse is left. After a failure the
// sketch holds whatever was read up to then.
bool Map_Sketch::Parse(const std::string &text, std::string &error) {
  *this = Map_Sketch();
  return Sketch_Reader(*this, text).Read(error);
}

// Averages the tiles that touch the point, as many as four inside the map and fewer on its edges,
// where the loop bounds cut off the tiles outside: at (0, 0) only tile (0, 0) is left. Adding half
// the count rounds to the nearest index: levels 10, 10, 11, 11 give (42 + 2) / 4 = 11.
uint8_t Map_Sketch::Point_Index(const uint32_t x, const uint32_t z) const {
  uint32_t sum = 0;
  uint32_t count = 0;
  for (uint32_t tz = z > 0 ? z - 1 : 0; tz <= std::min(z, height - 1); tz++) {
    for (uint32_t tx = x > 0 ? x - 1 : 0; tx <= std::min(x, width - 1); tx++) {
      sum += levels.at(heightRows[tz][tx]);
      count++;
    }
  }
  return static_cast<uint8_t>((sum + count / 2) / count);
}

// The mean of the tile's four corner points, each rounded already, so it can differ from the
// tile's own level. Corners of 10, 10, 12 and 13 with a scale of 0.5 give 45 / 4 * 0.5 = 5.625.
float Map_Sketch::Tile_Centre_Height(const uint32_t x, const uint32_t z) const {
  const uint32_t sum = Point_Index(x, z) + Point_Index(x + 1, z) + Point_Index(x, z + 1) + Point_Index(x + 1, z + 1);
  return static_cast<float>(sum) / 4.0f * heightScale;
}
