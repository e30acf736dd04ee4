#include "terrain/Landscape_Tile_Keeper.h"

#include "core/Diagnostic_Trace.h"

#include <algorithm>
#include <vector>

namespace {

// Never destroyed: keepers that are static objects leave while the program
// ends, in no order the list could be sure to outlive.
std::vector<Landscape_Tile_Keeper *> &Keepers() {
  static auto *const keepers = new std::vector<Landscape_Tile_Keeper *>;
  return *keepers;
}

}  // namespace

void Landscape_Tile_Keeper::Join(Landscape_Tile_Keeper &keeper) {
  std::vector<Landscape_Tile_Keeper *> &keepers = Keepers();
  if (std::find(keepers.begin(), keepers.end(), &keeper) == keepers.end()) {
    keepers.push_back(&keeper);
  }
}

void Landscape_Tile_Keeper::Leave(Landscape_Tile_Keeper &keeper) { std::erase(Keepers(), &keeper); }

bool Landscape_Tile_Keeper::Has_Joined(const Landscape_Tile_Keeper &keeper) {
  const std::vector<Landscape_Tile_Keeper *> &keepers = Keepers();
  return std::find(keepers.begin(), keepers.end(), &keeper) != keepers.end();
}

void Landscape_Tile_Keeper::Take_On_All(Server_Landscape &landscape) {
  // Keepers join where the program starts; a program that forgot to install
  // them would search every path without regions and never know why.
  if (Keepers().empty()) {
    Diagnostic_Trace("The landscape is taken on with no tile keeper installed: the path finder's regions are not "
                     "built\n");
  }
  for (Landscape_Tile_Keeper *const keeper : Keepers()) {
    keeper->Take_On(landscape);
  }
}

void Landscape_Tile_Keeper::Let_Go_All(const Server_Landscape &landscape) {
  for (Landscape_Tile_Keeper *const keeper : Keepers()) {
    keeper->Let_Go(landscape);
  }
}
