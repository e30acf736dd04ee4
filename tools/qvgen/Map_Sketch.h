#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A map drawn as text, from which `qvgen map` makes a map's images and its
// terrain file. Lines (blank lines and lines starting with "#" are skipped):
//
//   SIZE W H                 tiles across and down, edge included
//   HEIGHTMAP name           output names, as in the data ("\" between
//                            folders), each the rest of its line
//   TERRAIN_FILE name
//   MINIMAP name
//   SKY_DIRECTORY name       ends in "\"; gets the five sky faces, the sky
//                            shadow map and "Water_Surface.pcx"
//   TEXTURE name R G B       a 256 x 256 noise-tinted texture of that colour
//   GROUP c Name ID R G B    tile letter c: texture group Name, texture ID,
//                            minimap colour R G B
//   LEVEL c INDEX            height letter c: heightmap index 0 to 255
//   LAKE X Z LEVEL           a lake seed (grid-local units, LEVEL as the
//                            scenario writes it); its tiles at or below the
//                            level show as water on the minimap
//   TILES                    then H lines of W group letters, the first for
//                            the last row (z = H - 1), as in the terrain file
//   HEIGHTS                  then H lines of W height letters, same order
//   HEIGHT_SCALE F           the scenario's height scale, for the minimap's water
//   PROP c Name              prop letter c: a prop of the blueprint Name (the
//                            rest of the line)
//   PROPS                    optional; then H lines of W prop letters, "."
//                            for none, same order as TILES
//
// A grid point's height is the mean of the tiles around it, rounded, so
// a basin's rim slopes down to its floor.
struct Map_Sketch {
  struct Group {
    std::string name;
    int32_t textureId = 0;
    uint32_t colour = 0;
  };
  struct Texture {
    std::string name;
    uint32_t colour = 0;
  };
  struct Lake {
    float x = 0.0f;
    float z = 0.0f;
    float level = 0.0f;
  };

  uint32_t width = 0;
  uint32_t height = 0;
  float heightScale = 1.0f;
  std::string heightmap;
  std::string terrainFile;
  std::string minimap;
  std::string skyDirectory;
  std::vector<Texture> textures;
  std::map<char, Group> groups;
  std::map<char, uint8_t> levels;
  std::vector<Lake> lakes;
  // Row z of the map is rows[z]: the file's last tile line is row 0.
  std::vector<std::string> tileRows;
  std::vector<std::string> heightRows;
  std::map<char, std::string> props;
  // Empty when the map has no props.
  std::vector<std::string> propRows;

  // The side of a tile in world units, as the landscape lays the map out.
  static constexpr float TILE_SIZE = 5.0f;
  static constexpr char NO_PROP = '.';

  // Reads and checks a sketch; false with error set to "line N: why".
  bool Parse(const std::string &text, std::string &error);
  // Height index of grid point (x, z), 0 <= x <= width, 0 <= z <= height.
  uint8_t Point_Index(uint32_t x, uint32_t z) const;
  const Group &Tile_Group(uint32_t x, uint32_t z) const { return groups.at(tileRows[z][x]); }
  // The ground's height in world units at the centre of tile (x, z).
  float Tile_Centre_Height(uint32_t x, uint32_t z) const;
};
