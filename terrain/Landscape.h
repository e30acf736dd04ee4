#pragma once

#include <cstdint>

// The one terrain of a running game, shared by the server and client sides
// of a process. The grid is width x height tiles of 5 x 5 world units with an
// edge of tiles outside the play area on every side; world coordinates start
// at the play area's corner.
class Landscape {
 public:
  static constexpr float TILE_SIZE = 5.0f;

  // An axis-aligned area in world x and z; minimum inclusive, maximum exclusive.
  struct Box {
    float minX = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxZ = 0.0f;
  };

  // The landscape of the running game; null while none is loaded.
  static Landscape *Current();
  static void Set_Current(Landscape *landscape);

  // Takes the grid's shape from the scenario and sets the areas from it.
  void Set_Grid_Size(uint32_t width, uint32_t height, uint32_t edge);

  uint32_t Width() const { return width; }
  uint32_t Height() const { return height; }
  uint32_t Edge() const { return edge; }
  // (0, 0) to (5 (W - 2E), 5 (H - 2E)): the ground the game is played on.
  const Box &Play_Area() const { return playArea; }

 private:
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t edge = 0;
  Box playArea;
};
