#pragma once

#include <cstdint>
#include <vector>

// What the local player sees: a count per landscape tile of the sight discs
// covering it, with a border of one cell round the tiles (cell (x + 1, z + 1)
// is tile (x, z)). A cell with a count above 0 is seen.
class Visibility_grid {
 public:
  // tilesAcross x tilesDown landscape tiles; every count starts at
  // initialCount; margin cells on every side (the landscape's edge) are
  // never counted by viewers; fogIntensity is the shade of unseen ground.
  Visibility_grid(uint32_t tilesAcross, uint32_t tilesDown, uint32_t initialCount, uint32_t margin,
                  uint8_t fogIntensity);

  // Adds or removes a sight disc of radius tiles round cell (x, z). A viewer
  // must be removed with exactly the cell and radius it was added with.
  void Add_Viewer(int32_t x, int32_t z, int32_t radius) { Disc(1, x, z, radius); }
  void Remove_Viewer(int32_t x, int32_t z, int32_t radius) { Disc(-1, x, z, radius); }
  // Every cell one more time seen.
  void Reveal_All();

  // Fog shade of landscape grid point (x, z) whose unfogged shade is base.
  uint8_t Shade_Vertex(uint32_t x, uint32_t z, uint8_t base) const;
  // 0 outside the grid.
  uint32_t Count(int64_t x, int64_t z) const;
  uint32_t Width() const { return width; }
  uint32_t Height() const { return height; }

 private:
  void Disc(int32_t delta, int32_t cx, int32_t cz, int32_t radius);
  void Add_Row(int32_t delta, int64_t row, int64_t left, int64_t right);

  uint32_t width;
  uint32_t height;
  uint32_t margin;
  uint8_t fogIntensity;
  // 32 bits: a crowd of viewers on one cell cannot wrap it round to unseen.
  std::vector<uint32_t> counts;
};
