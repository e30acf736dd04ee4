#pragma once

#include "terrain/Landscape_Tile_Grid.h"

// The server's grid of the running game's landscape.
class Server_Landscape : public Landscape_Tile_Grid {
 public:
  using Landscape_Tile_Grid::Landscape_Tile_Grid;

  // Null while the server has none.
  static Server_Landscape *Current() { return current; }
  static void Set_Current(Server_Landscape *landscape) { current = landscape; }

 private:
  static inline Server_Landscape *current = nullptr;
};
