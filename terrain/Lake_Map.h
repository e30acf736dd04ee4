#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class Landscape;
struct Tile_span;

// The lakes of a landscape and one 16-bit entry per tile saying which lake
// reaches the tile and which of its corners lie under water: bits 0-4 the
// lake, bit 5 corner (x, z + 1), bit 6 (x + 1, z + 1), bit 7 (x, z), bit 8
// (x + 1, z). Lake coordinates and tiles are grid-local.
class Lake_Map {
 public:
  static constexpr size_t MAX_LAKES = 32;
  static constexpr uint16_t INDEX_BITS = 0x1F;
  static constexpr uint16_t TRIANGLE_B_BITS = 0xE0;
  static constexpr uint16_t TRIANGLE_A_BITS = 0x1C0;
  static constexpr uint16_t WATER_BITS = 0x1E0;
  // A lake whose water is deeper than this anywhere on a tile is deep water.
  static constexpr float SHALLOW_DEPTH = 1.6f;

  enum Tile_Class : int32_t { SHALLOW = 1, DEEP = 2, DRY = 3 };

  struct Lake {
    float x = 0.0f;
    float level = 0.0f;
    float z = 0.0f;
    int32_t index = 0;
  };

  explicit Lake_Map(Landscape &landscape) : landscape(landscape) {}

  // Empties the map for a grid of width x height tiles.
  void Reset(uint32_t width, uint32_t height);
  // Null when all slots are taken. The lake is not flooded yet.
  const Lake *Add_Lake(float x, float level, float z);
  // Floods one lake from its seed tile over every connected tile whose
  // corners reach down to its level; with refresh, the water is shaded too.
  void Flood(int32_t lakeIndex, bool refresh);
  // Clears every entry, floods every lake and shades the water.
  void Rebuild();
  // Water colour of every grid point that a lake's entry names.
  void Shade_Water_Vertices();

  // x = W reads as W - 1 and z = H as H - 1; 0 further off the grid.
  uint16_t Get_Tile_Entry(int64_t x, int64_t z) const;
  // The tile's lake when the tile has water, else null.
  const Lake *Get_Lake(int64_t x, int64_t z) const;
  // The lake of the entry's slot whatever its water bits; null for an empty slot.
  const Lake *Lake_Of_Entry(uint16_t entry) const;
  Tile_Class Classify_Tile(int64_t x, int64_t z) const;
  static bool Entry_Has_Water(uint16_t entry) { return (entry & WATER_BITS) != 0; }
  static bool Entry_Not_Full(uint16_t entry) {
    return (entry & TRIANGLE_A_BITS) != TRIANGLE_A_BITS || (entry & TRIANGLE_B_BITS) != TRIANGLE_B_BITS;
  }
  size_t Lake_Count() const { return lakeCount; }

  // Each row of spans cut to its first and last tile with water (notFull
  // false) or not wholly under water (notFull true); out covers the first
  // to the last row left. False when no tile is left.
  bool Filter_Spans(const Tile_span &spans, Tile_span &out, bool notFull) const;

  // How the water surface over a grid tile is drawn at its corners (x, z),
  // (x + 1, z), (x, z + 1), (x + 1, z + 1): first the surface's own colour,
  // whose alpha is how much the water shows (more where deeper); second the
  // colour of what is seen through it, whose alpha is the distance fog of
  // the ground under the water seen from the eye (grid-local), and whose
  // colour darkens with the corner's fog-of-war shade.
  struct Corner_Colours {
    uint32_t surface;
    uint32_t depth;
  };
  struct Fog_Range {
    float end;
    float scale;
  };
  // False when the tile's entry names no lake.
  bool Water_Corner_Colours(uint32_t x, uint32_t z, const float (&eye)[3], const Fog_Range &fog,
                            std::array<Corner_Colours, 4> &colours) const;

 private:
  struct Run {
    int32_t left;
    int32_t right;
    int32_t row;
    // 0 while the row above is flooded, 1 for the row below.
    int32_t phase;
    int32_t next;
  };

  uint16_t Corner_Mask(int32_t column, int32_t row, float level) const;
  void Mark_Tile(int32_t column, int32_t row, uint16_t mask, uint16_t index);
  // Scans row from c0 to the left and right; false when the run ends there.
  bool Flood_Row(int32_t c0, int32_t row, const Lake &lake, Run &run);
  size_t Entry_Index(int64_t x, int64_t z) const;

  Landscape &landscape;
  std::array<Lake, MAX_LAKES> lakes{};
  size_t lakeCount = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint16_t> entries;
  std::vector<uint8_t> visited;
};
