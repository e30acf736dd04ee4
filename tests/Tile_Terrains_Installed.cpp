#include "gameset/Game_Set_Tile_Terrains.h"

namespace {

// The tests linking this lay maps whose tiles take the game set's
// terrains, as the programs do after installing them where they start.
const bool TILE_TERRAINS_INSTALLED = (Game_Set_Tile_Terrains::Install(), true);

}  // namespace
