/*
 * Joins the passable and then the terrain region map to the landscape's keepers.
 */
#include "orders/Region_Maps.h"

#include "orders/Passable_Region_Map.h"
#include "orders/Terrain_Region_Map.h"
#include "terrain/Landscape_Tile_Keeper.h"

void Install_Region_Maps() {
  Landscape_Tile_Keeper::Join(Passable_Region_Map::Instance());
  Landscape_Tile_Keeper::Join(Terrain_Region_Map::Instance());
}
