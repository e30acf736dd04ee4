/*
 * Forwards terrain lookups to static members of Terrain_Blueprint, so the installed object carries
 * no data.
 */
#include "gameset/Game_Set_Tile_Terrains.h"

#include "gameset/Terrain_Blueprint.h"

#include <cstddef>
#include <vector>

Terrain_Blueprint *Game_Set_Tile_Terrains::Find_Terrain(const std::string &name) const {
  return Terrain_Blueprint::Registry.Find_By_Name(name);
}

void Game_Set_Tile_Terrains::Map_Texture_Groups(const std::span<const std::string> groupNames) {
  std::vector<Terrain_Blueprint::Map_Texture_Group> groups;
  groups.reserve(groupNames.size());
  for (size_t index = 0; index < groupNames.size(); ++index) {
    // A group's id is its position in the list: of "grass" and "rock", "rock" gets 1.
    groups.push_back({static_cast<int32_t>(index), groupNames[index]});
  }
  Terrain_Blueprint::Rebuild_Texture_Map(groups);
}

Terrain_Blueprint *Game_Set_Tile_Terrains::For_Texture_Group(const int32_t mapGroupId) const {
  return Terrain_Blueprint::Find_For_Texture_Group(mapGroupId);
}

void Game_Set_Tile_Terrains::Install() {
  // Static because Install passes on its address, which must outlast this call.
  static Game_Set_Tile_Terrains terrains;
  Tile_Terrains::Install(&terrains);
}
