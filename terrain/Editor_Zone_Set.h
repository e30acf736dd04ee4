#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Map_Box_Log;
class Text_File_Parser;

// The terrain zones of a map's zones side file, which only an editor reads:
// each zone a name and the grid tiles it covers. A game's zones come from
// its level file instead.
class Editor_Zone_Set {
 public:
  struct Tile {
    int32_t x;
    int32_t z;
    bool operator==(const Tile &) const = default;
  };
  struct Zone {
    int32_t id = 0;
    std::string name;
    // Grid tiles, edge included, each once, in the order read.
    std::vector<Tile> tiles;
  };

  // For a map of width x height tiles with an edge of that many tiles.
  Editor_Zone_Set(int32_t width, int32_t height, int32_t edge) : width(width), height(height), edge(edge) {}

  // Reads the zones file. A missing file or a tile off the play area shows
  // a box and is passed over: nothing here stops a map loading.
  void Read(const std::string &path, Map_Box_Log &boxes);
  const std::vector<Zone> &Zones() const { return zones; }

 private:
  // Playable (x, z), counted from the play area's bottom-left as the file
  // writes them, into a grid tile; false off the play area.
  bool Grid_Tile(int32_t x, int32_t z, Tile &tile) const;
  Zone *Find(const std::string &name);
  void Read_Tiles(Text_File_Parser &parser, Zone &zone, Map_Box_Log &boxes) const;

  int32_t width;
  int32_t height;
  int32_t edge;
  std::vector<Zone> zones;
};
