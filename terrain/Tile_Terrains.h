#pragma once

#include <cstdint>
#include <span>
#include <string>

class Terrain_Blueprint;

// The game set's terrains as the tiles of a newly laid map take them: the
// waters by name, and the terrain of each of the map's texture groups. The
// terrains are the game set's, which installs its answer as soon as it has
// a terrain; until then every tile is laid without terrain.
class Tile_Terrains {
 public:
  virtual ~Tile_Terrains() = default;

  // Null when the game set has no terrain of that name.
  virtual Terrain_Blueprint *Find_Terrain(const std::string &name) const = 0;
  // Takes the texture groups of a newly built map's texture database, in
  // its order, as the groups the following lookups name.
  virtual void Map_Texture_Groups(std::span<const std::string> groupNames) = 0;
  // The terrain of one of the map's texture groups; null when the game set
  // claimed none.
  virtual Terrain_Blueprint *For_Texture_Group(int32_t mapGroupId) const = 0;

  // Not owned; null takes it out.
  static void Install(Tile_Terrains *terrains);
  static Tile_Terrains *Installed();
};
