#pragma once

#include "terrain/Landscape_Tile_Grid.h"

// The client's grid of the running game's landscape.
class Client_Landscape : public Landscape_Tile_Grid {
 public:
  using Landscape_Tile_Grid::Landscape_Tile_Grid;

  // Null while the client has none.
  static Client_Landscape *Current() { return current; }
  static void Set_Current(Client_Landscape *landscape) { current = landscape; }

 private:
  static inline Client_Landscape *current = nullptr;
};
