/*
 * Parses a map's zone text file into a list of named tile sets. A keyword loop tracks which zone
 * is open and directs name and tile lines to it, and each tile is checked and turned from
 * play-area into grid coordinates before it is stored. A file that does not open or a stray tile
 * is reported through the box log instead of failing the caller.
 */
#include "terrain/Editor_Zone_Set.h"

#include "core/Text_File_Parser.h"
#include "terrain/Map_Box_Log.h"
#include "terrain/Map_Path.h"

#include <algorithm>
#include <cstddef>

namespace {

enum Zone_Keyword : int32_t {
  TERRAIN_ZONE = 22000,
  NAME = 22001,
  TILES = 22002,
  END_TERRAIN_ZONE = 22003,
};

const Keyword_Table &Zone_Keywords() {
  static const Keyword_Table table = {
      {TERRAIN_ZONE, "TERRAIN_ZONE"},
      {NAME, "NAME"},
      {TILES, "TILES"},
      {END_TERRAIN_ZONE, "END_TERRAIN_ZONE"},
  };
  return table;
}

const char *const ZONE_ERROR_TITLE = "TERRAIN ZONE LOAD ERROR";

}  // namespace

Editor_Zone_Set::Zone *Editor_Zone_Set::Find(const std::string &name) {
  const auto found = std::find_if(zones.begin(), zones.end(), [&](const Zone &zone) { return zone.name == name; });
  return found != zones.end() ? &*found : nullptr;
}

bool Editor_Zone_Set::Grid_Tile(const int32_t x, const int32_t z, Tile &tile) const {
  // An edge too wide for the map makes the extent zero or negative, so every tile is refused; 64
  // bits keep doubling the edge from overflowing.
  const int64_t across = int64_t{width} - 2 * int64_t{edge};
  const int64_t down = int64_t{height} - 2 * int64_t{edge};
  if (x < 0 || z < 0 || x >= across || z >= down) {
    return false;
  }
  // Rows are flipped, because the file counts z from the bottom: with height 100 and edge 10, file
  // z 0 becomes row 89 and the last one, z 79, becomes row 10.
  tile = {edge + x, height - 1 - (edge + z)};
  return true;
}

void Editor_Zone_Set::Read(const std::string &path, Map_Box_Log &boxes) {
  Text_File_Parser parser(Map_Path::Is_Inside_Data(path) ? std::string_view(path) : std::string_view(),
                          &Zone_Keywords(), false);
  if (!parser.OK) {
    boxes.Show(ZONE_ERROR_TITLE,
               "failed to open terrain zone file \"" + path + "\"\nthis isn't fatal, press ok to continue");
    return;
  }
  // An index, not a pointer: starting a zone may move the others.
  std::ptrdiff_t current = -1;
  while (parser.Next_Keyword()) {
    switch (parser.Get_Keyword()) {
      case TERRAIN_ZONE: {
        int32_t id = 0;
        std::string name;
        parser.Read_Int(id, CONSUME);
        parser.Read_Quoted_String(name, CONSUME);
        // A repeated zone name reopens the existing zone: further tiles are added to it and the
        // newly read id is dropped.
        if (Zone *const existing = Find(name)) {
          current = existing - zones.data();
        } else {
          zones.push_back({id, name, {}});
          current = static_cast<std::ptrdiff_t>(zones.size()) - 1;
        }
        break;
      }
      // Name and tile lines outside an open zone have no target and are ignored, here and under
      // TILES.
      case NAME:
        if (current >= 0) {
          parser.Read_Quoted_String(zones[static_cast<size_t>(current)].name, CONSUME);
        }
        break;
      case TILES:
        if (current >= 0) {
          Read_Tiles(parser, zones[static_cast<size_t>(current)], boxes);
        }
        break;
      case END_TERRAIN_ZONE:
        current = -1;
        break;
      default:
        break;
    }
  }
}

// The count is the file's word: the pairs stop with the line however many
// it promised.
void Editor_Zone_Set::Read_Tiles(Text_File_Parser &parser, Zone &zone, Map_Box_Log &boxes) const {
  int32_t count = 0;
  parser.Read_Int(count, CONSUME);
  for (int32_t i = 0; i < count && parser.Peek_Character() != '\0'; i++) {
    int32_t x = 0;
    int32_t z = 0;
    parser.Read_Int(x, CONSUME);
    parser.Read_Int(z, CONSUME);
    Tile tile{};
    if (!Grid_Tile(x, z, tile)) {
      boxes.Show(ZONE_ERROR_TITLE, "tile " + std::to_string(x) + "," + std::to_string(z) + " in zone \"" +
                                       zone.name + "\" is outside terrain extents 0-" +
                                       std::to_string(int64_t{width} - 2 * int64_t{edge} - 1) + ",0-" +
                                       std::to_string(int64_t{height} - 2 * int64_t{edge} - 1) + ", discarding");
      // Both numbers of the pair are already consumed, so reading goes on with the next pair.
      continue;
    }
    if (std::find(zone.tiles.begin(), zone.tiles.end(), tile) == zone.tiles.end()) {
      zone.tiles.push_back(tile);
    }
  }
}
