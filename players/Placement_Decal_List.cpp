#include "players/Placement_Decal_List.h"

#include "objects/Schematic.h"
#include "terrain/Client_Landscape.h"

namespace {

// The colour words of the squares, as the tile textures are chosen by them.
constexpr uint32_t RED = 0x00FF0000u;
constexpr uint32_t COLOUR_BITS = 0x00FFFFFFu;

}  // namespace

void Placement_Decal_List::Add(const Tile_Coordinate tile, const Colour &colour) {
  marks.push_back({tile, colour.argb & COLOUR_BITS});
  Draw(marks.back());
}

void Placement_Decal_List::Make_All_Red() {
  decals.clear();
  for (Mark &mark : marks) {
    mark.colour = RED;
    Draw(mark);
  }
}

void Placement_Decal_List::Clear() {
  decals.clear();
  marks.clear();
}

void Placement_Decal_List::Draw(const Mark &mark) {
  // Headless, with no scene, the marks are all there is.
  if (Client_Landscape::Scene() == nullptr) {
    return;
  }
  if (Renderable_decal *const decal = Create_Placement_Tile_Decal(mark.tile.x, mark.tile.z, mark.colour)) {
    decals.emplace_back(decal);
  }
}
