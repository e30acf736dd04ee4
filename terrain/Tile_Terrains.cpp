/*
 * Holds one process-wide pointer, null at first; Install replaces it and deletes nothing.
 */
#include "terrain/Tile_Terrains.h"

namespace {

Tile_Terrains *installedTerrains = nullptr;

}  // namespace

void Tile_Terrains::Install(Tile_Terrains *const terrains) { installedTerrains = terrains; }

Tile_Terrains *Tile_Terrains::Installed() { return installedTerrains; }
