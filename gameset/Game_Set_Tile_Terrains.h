#pragma once

#include "terrain/Tile_Terrains.h"

// The landscape's tiles' view of the game set's terrain kinds, kept in the
// terrains' own registry and texture map.
class Game_Set_Tile_Terrains : public Tile_Terrains {
 public:
  Terrain_Blueprint *Find_Terrain(const std::string &name) const override;
  void Map_Texture_Groups(std::span<const std::string> groupNames) override;
  Terrain_Blueprint *For_Texture_Group(int32_t mapGroupId) const override;

  // Installs the one instance; the program does so where it starts.
  static void Install();
};
