/*
 * Parses a binary table that says where each cell of a terrain texture went on the packed pages,
 * then answers lookups from it. Read comes first, then Match_Paths ties the caller's file indices
 * to the table's names; Covers and Translate need both. A lookup takes two steps: file index to
 * name index, then name and cell to page and page cell.
 */
#include "terrain/Packed_terrain_textures.h"

#include "terrain/Map_Path.h"

#include <cstring>

namespace {

constexpr uint32_t TABLE_VERSION = 1;

// Reads the table's fields in order; a short read sets the failure, which
// stays set.
class Table_Reader {
 public:
  explicit Table_Reader(std::span<const uint8_t> bytes) : bytes(bytes) {}

  uint32_t Read(const size_t size) {
    // The position never passes the end, so the subtraction cannot wrap.
    if (failed || bytes.size() - at < size) {
      failed = true;
      return 0;
    }
    uint32_t value = 0;
    for (size_t i = 0; i < size; i++) {
      // Least significant byte first: bytes 34 12 in hex read as 0x1234.
      value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    }
    at += size;
    return value;
  }
  std::string Read_String() {
    // The search stops at the end of the data, so a string without its terminator counts as a
    // short read.
    const void *const end = failed ? nullptr : std::memchr(bytes.data() + at, 0, bytes.size() - at);
    if (end == nullptr) {
      failed = true;
      return std::string();
    }
    const size_t length = static_cast<size_t>(static_cast<const uint8_t *>(end) - (bytes.data() + at));
    std::string text(reinterpret_cast<const char *>(bytes.data() + at), length);
    at += length + 1;
    return text;
  }
  bool Failed() const { return failed; }

 private:
  std::span<const uint8_t> bytes;
  size_t at = 0;
  bool failed = false;
};

}  // namespace

bool Packed_terrain_textures::Read(const std::span<const uint8_t> bytes, std::string &error) {
  Table_Reader reader(bytes);
  const bool magic = bytes.size() >= 4 && std::memcmp(bytes.data(), "LTTT", 4) == 0;
  // Steps over the four magic bytes, which were compared above.
  reader.Read(4);
  const uint32_t version = reader.Read(4);
  const uint32_t pages = reader.Read(2);
  if (!magic || reader.Failed() || version != TABLE_VERSION || pages == 0 || pages > MAX_PAGES) {
    error = "not a version 1 table of 1 to 256 pages";
    return false;
  }
  for (uint32_t i = 0; i < pages; i++) {
    pageNames.push_back(reader.Read_String());
  }
  const uint32_t names = reader.Read(2);
  for (uint32_t i = 0; i < names && !reader.Failed(); i++) {
    textureNames.push_back(reader.Read_String());
  }
  const uint32_t entries = reader.Read(4);
  // An entry takes 2 + 1 + 2 + 1 = 6 bytes, so 600 bytes can never hold more than 100. This bounds
  // the loop before it starts; the check inside catches the remaining short tables.
  if (reader.Failed() || entries > (bytes.size() / 6)) {
    error = "the table ends early";
    return false;
  }
  for (uint32_t i = 0; i < entries; i++) {
    const uint32_t name = reader.Read(2);
    const uint32_t cell = reader.Read(1);
    const uint32_t page = reader.Read(2);
    const uint32_t pageCell = reader.Read(1);
    // Tested before the ranges, because a failed read returns 0, which could pass as a valid
    // index.
    if (reader.Failed()) {
      error = "the table ends early";
      return false;
    }
    if (name >= names || cell >= CELLS || page >= pages || pageCell >= CELLS) {
      error = "entry " + std::to_string(i) + " is out of range";
      return false;
    }
    // The checks above make the narrowing casts lossless. A repeated name and cell overwrites the
    // earlier entry.
    cells[{static_cast<uint16_t>(name), static_cast<uint8_t>(cell)}] = {static_cast<uint16_t>(page),
                                                                        static_cast<uint8_t>(pageCell)};
  }
  return true;
}

void Packed_terrain_textures::Match_Paths(const std::vector<std::string> &texturePaths) {
  for (size_t path = 0; path < texturePaths.size(); path++) {
    const std::string &full = texturePaths[path];
    const size_t slash = full.find_last_of("\\/");
    // Only the file name counts, so equally named files in different directories share one table
    // name.
    const std::string name = Map_Path::Normalise(slash == std::string::npos ? full : full.substr(slash + 1));
    for (size_t i = 0; i < textureNames.size(); i++) {
      // The table's names are written normalised; one that is not matches nothing.
      if (textureNames[i] == name) {
        nameOfFile[static_cast<int32_t>(path)] = static_cast<uint16_t>(i);
      }
    }
  }
}

bool Packed_terrain_textures::Covers(const std::vector<std::pair<int32_t, uint8_t>> &used, std::string &missing) const {
  // Stops at the first cell without an entry and reports that one; an empty list is covered.
  for (const auto &[file, cell] : used) {
    const auto name = nameOfFile.find(file);
    if (name == nameOfFile.end() || cells.count({name->second, cell}) == 0) {
      missing = "texture file " + std::to_string(file) + " cell " + std::to_string(cell);
      return false;
    }
  }
  return true;
}

bool Packed_terrain_textures::Translate(const int32_t fileIndex, const uint8_t u, const uint8_t v, uint8_t &page,
                                        uint8_t &pageU, uint8_t &pageV) const {
  const auto name = nameOfFile.find(fileIndex);
  if (name == nameOfFile.end()) {
    return false;
  }
  // The low two bits wrap the coordinates into a 4 x 4 square: u = 5, v = 2 gives cell 1 + 4 * 2 =
  // 9. Below, 9 splits back into 1 and 2.
  const auto entry = cells.find({name->second, static_cast<uint8_t>((u & 3) + 4 * (v & 3))});
  if (entry == cells.end()) {
    return false;
  }
  // Read allows at most 256 pages, so the index fits a byte. The outputs stay untouched when a
  // lookup fails.
  page = static_cast<uint8_t>(entry->second.page);
  pageU = entry->second.cell & 3;
  pageV = entry->second.cell >> 2;
  return true;
}
