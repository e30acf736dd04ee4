/*
 * Reads a map's tile records from a text file and looks them up by column and row. File_Holds is
 * called before construction, so that a short file cannot cause a large allocation; Read then
 * fills the records in file order, and Get_Tile turns a row number into that order, which starts
 * at the last row.
 */
#include "terrain/Scenario_Terrain.h"

#include "core/Path_Utilities.h"
#include "core/Random_access_file.h"
#include "terrain/Map_Box_Log.h"
#include "terrain/Map_Path.h"
#include "terrain/editor_texture_group_manager.h"

#include <charconv>
#include <string_view>

namespace {

const char *const TERRAIN_LOAD_ERROR_TITLE = "TERRAIN LOAD ERROR";
// label, int, label, int, label, group, label, id, label, rotation, label,
// flip 1, label, flip 2.
constexpr size_t WORDS_PER_LINE = 14;

// The words are views into the line, so its text must outlive them. Runs of blanks yield no empty
// words.
std::vector<std::string_view> Split_Words(const std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\n')) {
      at++;
    }
    const size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\n') {
      at++;
    }
    if (at > start) {
      words.push_back(line.substr(start, at - start));
    }
  }
  return words;
}

// Leading sign and digits; 0 when there are none.
int32_t Int_Of(const std::string_view word) {
  // from_chars leaves this 0 untouched on failure, so a number too large for 32 bits also gives 0.
  int32_t value = 0;
  std::from_chars(word.data(), word.data() + word.size(), value);
  return value;
}

}  // namespace

Scenario_Terrain::Scenario_Terrain(const uint32_t width, const uint32_t height)
    : width(width), height(height), records(size_t{width} * height) {}

bool Scenario_Terrain::File_Holds(const std::string &path, const uint32_t width, const uint32_t height,
                                  uint64_t &fileBytes, bool &opened) {
  fileBytes = 0;
  Random_access_file file;
  opened = Map_Path::Is_Inside_Data(path) && file.Open(To_Wide_String(path), false);
  if (!opened) {
    return false;
  }
  fileBytes = file.Get_Size();
  // Multiplied in 64 bits: the largest map, 32767 x 32767 at 27 bytes, needs about 29 billion
  // bytes.
  return uint64_t{width} * height * MIN_LINE_BYTES <= fileBytes;
}

bool Scenario_Terrain::Read(const std::string &path, const int32_t version, editor_texture_group_manager &database,
                            Map_Box_Log &boxes) {
  Random_access_file file;
  if (!Map_Path::Is_Inside_Data(path) || !file.Open(To_Wide_String(path), false)) {
    boxes.Show(TERRAIN_LOAD_ERROR_TITLE, "could not open terrain file \"" + path + "\"\n");
    return false;
  }
  if (version < 2 || version > 4) {
    return true;
  }
  std::string line;
  // Stops at whichever ends first: surplus lines are ignored, and tiles without a line keep their
  // defaults.
  for (size_t k = 0; k < records.size() && file.Read_Line(line); k++) {
    std::string_view text(line);
    if (!text.empty() && text.back() == '\n') {
      text.remove_suffix(1);
    }
    if (text.size() > MAX_LINE_BYTES) {
      boxes.Show(TERRAIN_LOAD_ERROR_TITLE, "line " + std::to_string(k + 1) + " of terrain file \"" + path +
                                       "\" is longer than " + std::to_string(MAX_LINE_BYTES) + " bytes");
      return false;
    }
    // A line with too few words leaves its record at the default but still uses up its place, so
    // later lines stay with their tiles.
    Read_Record(std::string(text), records[k], database);
  }
  return true;
}

bool Scenario_Terrain::Read_Record(const std::string &line, Terrain_Tile_Record &record,
                                   editor_texture_group_manager &database) {
  const std::vector<std::string_view> words = Split_Words(line);
  if (words.size() < WORDS_PER_LINE) {
    return false;
  }
  // The group name is written with a delimiter on each side: "[Grass]".
  const std::string_view written = words[5];
  // "[Grass]" has 7 characters, so 5 are taken from position 1. The delimiters themselves are not
  // checked.
  const std::string_view name = written.size() >= 2 ? written.substr(1, written.size() - 2) : std::string_view();
  record.groupIndex = database.Group_Index(std::string(name));
  record.textureId = Int_Of(words[7]);
  record.rotation = Int_Of(words[9]);
  record.flip1 = static_cast<uint8_t>(Int_Of(words[11]));
  record.flip2 = static_cast<uint8_t>(Int_Of(words[13]));
  return true;
}

// With 4 columns and 3 rows, tile (1, 2) is record (3 - 1 - 2) * 4 + 1 = 1, and tile (0, 0) is
// record 8. Signed 64-bit coordinates let callers pass positions below 0.
const Terrain_Tile_Record *Scenario_Terrain::Get_Tile(const int64_t x, const int64_t z) const {
  if (x < 0 || z < 0 || x >= width || z >= height) {
    return nullptr;
  }
  // Records run from the last row down.
  const size_t index = static_cast<size_t>(height - 1 - z) * width + static_cast<size_t>(x);
  return &records[index];
}
