#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

// A packed texture table (".lttt"): texture pages of 4 x 4 cells each taken
// from several texture files, and where each (texture file, cell) went.
// Little-endian: "LTTT", version 1 (32 bits), N pages (16 bits) and N
// NUL-terminated page names, M names (16 bits) of NUL-terminated texture
// file names, K entries (32 bits) of name index (16), cell (8), page (16)
// and page cell (8). A cell is u + 4 v.
class Packed_terrain_textures {
 public:
  // More pages than a tile's material byte can name are refused.
  static constexpr size_t MAX_PAGES = 256;
  static constexpr uint8_t CELLS = 16;

  struct Cell {
    uint16_t page;
    uint8_t cell;
  };

  // False, with error set, for a malformed or out-of-range table.
  bool Read(std::span<const uint8_t> bytes, std::string &error);
  // Maps each texture path whose file name (upper case, backslashes) is one
  // of the table's names to that name.
  void Match_Paths(const std::vector<std::string> &texturePaths);
  // Whether every (file index, cell) pair given has an entry.
  bool Covers(const std::vector<std::pair<int32_t, uint8_t>> &used, std::string &missing) const;
  // (file index, u, v) to (page, u, v); false when the table lacks it.
  bool Translate(int32_t fileIndex, uint8_t u, uint8_t v, uint8_t &page, uint8_t &pageU, uint8_t &pageV) const;

  const std::vector<std::string> &Page_Names() const { return pageNames; }
  const std::vector<std::string> &Texture_Names() const { return textureNames; }

 private:
  std::vector<std::string> pageNames;
  std::vector<std::string> textureNames;
  std::map<int32_t, uint16_t> nameOfFile;
  std::map<std::pair<uint16_t, uint8_t>, Cell> cells;
};
