#pragma once

#include "terrain/Terrain_Tile_Record.h"

#include <cstdint>
#include <string>
#include <vector>

class Map_Box_Log;
class editor_texture_group_manager;

// A map's terrain file: one text line per tile, the first line for the tile
// in column 0 of the last row, then along that row and down the rows.
class Scenario_Terrain {
 public:
  // The longest line a terrain file may have, in bytes.
  static constexpr size_t MAX_LINE_BYTES = 256;

  // The fewest bytes a tile's line takes: fourteen one-letter words and the
  // blanks between them.
  static constexpr uint64_t MIN_LINE_BYTES = 27;

  // Allocates width x height records: the caller checks first that the
  // file can hold them. Throws std::bad_alloc when memory runs short.
  Scenario_Terrain(uint32_t width, uint32_t height);

  // Whether the file opens and is large enough to hold a line for each of
  // width x height tiles, whatever the scenario's version: the records are
  // allocated for every version, so a file of a few bytes must not claim
  // millions of tiles. fileBytes is its size when it opened.
  static bool File_Holds(const std::string &path, uint32_t width, uint32_t height, uint64_t &fileBytes,
                         bool &opened);

  // Reads the file of a scenario of the given version (2 to 4 hold tile
  // lines; others leave every record at its default). Group names go into
  // the database's group-name table. False, with a box shown, when the file
  // cannot be opened or a line is too long.
  bool Read(const std::string &path, int32_t version, editor_texture_group_manager &database, Map_Box_Log &boxes);

  // Null outside the terrain.
  const Terrain_Tile_Record *Get_Tile(int64_t x, int64_t z) const;
  uint32_t Width() const { return width; }
  uint32_t Height() const { return height; }

 private:
  bool Read_Record(const std::string &line, Terrain_Tile_Record &record, editor_texture_group_manager &database);

  uint32_t width;
  uint32_t height;
  std::vector<Terrain_Tile_Record> records;
};
