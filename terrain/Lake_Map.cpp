/*
 * Works out which tiles each lake covers and what colours its water takes. A lake is a seed point
 * and a level; flooding spreads from the seed over the corner heights and writes one 16-bit entry
 * per tile, combining the lake's index with a bit for each submerged corner. Shading,
 * classification, span filtering and corner colours all read those entries back. They are only as
 * current as the heights they were flooded from, so changed ground calls for Flood or Rebuild.
 */
#include "terrain/Lake_Map.h"

#include "terrain/Landscape.h"
#include "v/Rasteriser/DirectX_8/Tile_span.h"

#include <algorithm>
#include <cmath>

namespace {

// Bits 5 to 8 tell which corners of a tile lie at or below the lake's level, so they can be
// combined with the index in the bits beneath. X1 and Z1 mean one point further along that axis.
constexpr uint16_t CORNER_X_Z1 = 1 << 5;
constexpr uint16_t CORNER_X1_Z1 = 1 << 6;
constexpr uint16_t CORNER_X_Z = 1 << 7;
constexpr uint16_t CORNER_X1_Z = 1 << 8;
constexpr uint16_t LEFT_EDGE = CORNER_X_Z1 | CORNER_X_Z;
constexpr uint16_t RIGHT_EDGE = CORNER_X1_Z1 | CORNER_X1_Z;

uint32_t Grey_Water(const uint32_t grey) { return 230u << 24 | grey << 16 | grey << 8 | grey; }

uint32_t Byte(const float value) { return static_cast<uint32_t>(std::clamp(std::lround(value), 0L, 255L)); }

uint32_t Argb(const uint32_t alpha, const uint32_t red, const uint32_t green, const uint32_t blue) {
  return alpha << 24 | red << 16 | green << 8 | blue;
}

// The share of the fog's colour left at that distance, as a byte.
uint32_t Fog_Factor(const Lake_Map::Fog_Range &fog, const float distance) {
  const float f = (fog.end - distance) * fog.scale;
  return f <= 0.0f ? 0 : f >= 1.0f ? 255 : Byte(255.0f * f);
}

}  // namespace

void Lake_Map::Reset(const uint32_t newWidth, const uint32_t newHeight) {
  width = newWidth;
  height = newHeight;
  lakeCount = 0;
  entries.assign(size_t{width} * height, 0);
}

const Lake_Map::Lake *Lake_Map::Add_Lake(const float x, const float level, const float z) {
  if (lakeCount >= MAX_LAKES) {
    return nullptr;
  }
  Lake &lake = lakes[lakeCount];
  // The index is the lake's slot, which lets Lake_Of_Entry get from a tile's entry back to the
  // lake. No tile turns wet until Flood or Rebuild runs.
  lake = {x, level, z, static_cast<int32_t>(lakeCount)};
  lakeCount++;
  return &lake;
}

size_t Lake_Map::Entry_Index(const int64_t x, const int64_t z) const {
  return static_cast<size_t>(x) + static_cast<size_t>(z) * width;
}

uint16_t Lake_Map::Corner_Mask(const int32_t column, const int32_t row, const float level) const {
  const uint32_t c = static_cast<uint32_t>(column);
  const uint32_t r = static_cast<uint32_t>(row);
  uint16_t mask = 0;
  mask |= landscape.Point_Height(c, r + 1) <= level ? CORNER_X_Z1 : 0;
  mask |= landscape.Point_Height(c + 1, r + 1) <= level ? CORNER_X1_Z1 : 0;
  mask |= landscape.Point_Height(c, r) <= level ? CORNER_X_Z : 0;
  mask |= landscape.Point_Height(c + 1, r) <= level ? CORNER_X1_Z : 0;
  return mask;
}

// A wet tile's neighbours towards +x and +z take the lake's index without
// water, so that shading the shared corners finds the lake.
void Lake_Map::Mark_Tile(const int32_t column, const int32_t row, const uint16_t mask, const uint16_t index) {
  // Dry tiles are marked as visited too, so no tile is tested twice in one flood, which is also
  // what makes the fill end.
  visited[Entry_Index(column, row)] = 1;
  if (mask == 0) {
    return;
  }
  entries[Entry_Index(column, row)] = static_cast<uint16_t>(mask | index);
  const int32_t neighbours[3][2] = {{column, row + 1}, {column + 1, row + 1}, {column + 1, row}};
  for (const auto &n : neighbours) {
    if (n[0] < static_cast<int64_t>(width) && n[1] < static_cast<int64_t>(height)) {
      uint16_t &entry = entries[Entry_Index(n[0], n[1])];
      if (!Entry_Has_Water(entry)) {
        entry = index;
      }
    }
  }
}

// Sweeps left from c0, then right, marking tiles as it goes. A run is reported only when both
// sweeps moved off c0; tiles marked before that stay marked even when the result is false.
bool Lake_Map::Flood_Row(const int32_t c0, const int32_t row, const Lake &lake, Run &run) {
  const uint16_t index = static_cast<uint16_t>(lake.index);
  int32_t c = c0;
  int32_t left = c0;
  while (!visited[Entry_Index(c, row)]) {
    const uint16_t mask = Corner_Mask(c, row, lake.level);
    Mark_Tile(c, row, mask, index);
    // A tile with its far side dry is marked but left out of the run: starting at 5, if tile 3 has
    // no wet left corner, left stays 4.
    if ((mask & LEFT_EDGE) == 0) {
      break;
    }
    left = c;
    if (c == 0) {
      break;
    }
    c--;
  }
  if (c == c0) {
    return false;
  }
  c = c0;
  int32_t right = c0;
  while (true) {
    right = c;
    if (c == static_cast<int32_t>(width) - 1) {
      break;
    }
    c++;
    if (visited[Entry_Index(c, row)]) {
      break;
    }
    const uint16_t mask = Corner_Mask(c, row, lake.level);
    Mark_Tile(c, row, mask, index);
    if ((mask & RIGHT_EDGE) == 0) {
      break;
    }
  }
  if (c == c0) {
    return false;
  }
  run = {left, right, row, 0, left};
  return true;
}

// A scan-line fill: each run floods the row above it, then the row below,
// tile by tile from its left end. The stack keeps that order without
// recursing once per run, which a large basin would need thousands of times.
void Lake_Map::Flood(const int32_t lakeIndex, const bool refresh) {
  if (lakeIndex < 0 || static_cast<size_t>(lakeIndex) >= lakeCount) {
    return;
  }
  const Lake &lake = lakes[static_cast<size_t>(lakeIndex)];
  // The old tiles go before the seed is checked, so a lake whose seed lies off the grid ends up
  // with none.
  for (uint16_t &entry : entries) {
    if ((entry & INDEX_BITS) == lake.index) {
      entry = 0;
    }
  }
  const float gridX = static_cast<float>(width) * Landscape::TILE_SIZE;
  const float gridZ = static_cast<float>(height) * Landscape::TILE_SIZE;
  // Written as a negated condition so that a NaN coordinate fails it too, before the seed is cast
  // to tile indices.
  if (!(lake.x >= 0.0f && lake.x < gridX && lake.z >= 0.0f && lake.z < gridZ)) {
    return;
  }
  visited.assign(entries.size(), 0);
  std::vector<Run> stack;
  Run run{};
  if (Flood_Row(static_cast<int32_t>(std::floor(lake.x * 0.2f)), static_cast<int32_t>(std::floor(lake.z * 0.2f)),
                lake, run)) {
    stack.push_back(run);
  }
  while (!stack.empty()) {
    Run &top = stack.back();
    // A run in row 0 has no row - 1 and goes straight to phase 1: with left 4 and right 6 it tries
    // columns 4, 5 and 6 of row 1 and is then popped.
    if (top.phase == 0 && (top.row == 0 || top.next > top.right)) {
      top.phase = 1;
      top.next = top.left;
    }
    if (top.phase == 1 && (top.row + 1 >= static_cast<int32_t>(height) || top.next > top.right)) {
      stack.pop_back();
      continue;
    }
    // The column is taken and next advanced before any push, because push_back may move the runs
    // and leave top dangling.
    const int32_t column = top.next++;
    const int32_t row = top.phase == 0 ? top.row - 1 : top.row + 1;
    if (Flood_Row(column, row, lake, run)) {
      stack.push_back(run);
    }
  }
  visited.clear();
  if (refresh) {
    Shade_Water_Vertices();
    landscape.Lakes_Changed();
  }
}

void Lake_Map::Rebuild() {
  std::fill(entries.begin(), entries.end(), uint16_t{0});
  for (size_t i = 0; i < lakeCount; i++) {
    Flood(static_cast<int32_t>(i), false);
  }
  Shade_Water_Vertices();
  landscape.Lakes_Changed();
}

void Lake_Map::Shade_Water_Vertices() {
  if (entries.empty()) {
    return;
  }
  // Colours belong to grid points, one more per axis than there are tiles; Get_Tile_Entry folds
  // the extra column and row onto the last tile.
  for (uint32_t z = 0; z <= height; z++) {
    for (uint32_t x = 0; x <= width; x++) {
      const Lake *const lake = Lake_Of_Entry(Get_Tile_Entry(x, z));
      if (lake == nullptr) {
        continue;
      }
      // Deeper water is darker: a point level with the surface gives a = 1/7, about 0.008 after
      // the power, and grey 209; from depth 6 on, a is 1 and grey 140. A negative a skips pow,
      // which would return NaN for a fractional exponent.
      float a = (lake->level - landscape.Point_Height(x, z) + 1.0f) / 7.0f;
      if (a > 0.0f) {
        a = std::pow(a, 2.5f);
      }
      a = std::clamp(a, 0.0f, 1.0f);
      const uint32_t grey = static_cast<uint32_t>(std::lround(210.0f - 70.0f * a));
      landscape.Set_Water_Colour(x, z, Grey_Water(grey));
    }
  }
}

uint16_t Lake_Map::Get_Tile_Entry(int64_t x, int64_t z) const {
  if (x == width) {
    x = int64_t{width} - 1;
  }
  if (z == height) {
    z = int64_t{height} - 1;
  }
  if (x < 0 || z < 0 || x >= width || z >= height) {
    return 0;
  }
  return entries[Entry_Index(x, z)];
}

const Lake_Map::Lake *Lake_Map::Lake_Of_Entry(const uint16_t entry) const {
  const size_t slot = entry & INDEX_BITS;
  // Entry 0 stands both for an untouched tile and for lake 0 without water, so once a lake exists
  // this returns lake 0 for untouched tiles. A caller that needs water must test Entry_Has_Water
  // first, as Get_Lake does.
  return slot < lakeCount ? &lakes[slot] : nullptr;
}

const Lake_Map::Lake *Lake_Map::Get_Lake(const int64_t x, const int64_t z) const {
  const uint16_t entry = Get_Tile_Entry(x, z);
  return Entry_Has_Water(entry) ? Lake_Of_Entry(entry) : nullptr;
}

Lake_Map::Tile_Class Lake_Map::Classify_Tile(int64_t x, int64_t z) const {
  const Lake *const lake = Get_Lake(x, z);
  if (lake == nullptr) {
    return DRY;
  }
  // Get_Lake accepts x equal to width and z equal to height, so the same fold is needed before c +
  // 1 and r + 1 index points.
  x = std::min<int64_t>(x, int64_t{width} - 1);
  z = std::min<int64_t>(z, int64_t{height} - 1);
  const uint32_t c = static_cast<uint32_t>(x);
  const uint32_t r = static_cast<uint32_t>(z);
  const float depths[4] = {lake->level - landscape.Point_Height(c, r), lake->level - landscape.Point_Height(c + 1, r),
                           lake->level - landscape.Point_Height(c, r + 1),
                           lake->level - landscape.Point_Height(c + 1, r + 1)};
  bool deep = false;
  for (const float depth : depths) {
    // One corner above the surface makes the whole tile DRY, however deep the others are.
    if (depth < 0.0f) {
      return DRY;
    }
    deep = deep || depth > SHALLOW_DEPTH;
  }
  return deep ? DEEP : SHALLOW;
}

bool Lake_Map::Filter_Spans(const Tile_span &spans, Tile_span &out, const bool notFull) const {
  out = {};
  out.spans.assign(spans.spans.size(), Tile_span_entry{});
  const uint64_t lastRow =
      std::min<uint64_t>({uint64_t{spans.firstRow} + spans.rowCount, spans.spans.size(), uint64_t{height}});
  bool any = false;
  for (uint64_t row = spans.firstRow; row < lastRow; row++) {
    const Tile_span_entry &in = spans.spans[row];
    int64_t first = -1;
    int64_t last = -1;
    const uint64_t end = std::min<uint64_t>(uint64_t{in.start} + in.length, width);
    // The row and its columns lie inside the grid: the entries are read straight.
    const uint16_t *const rowEntries = entries.data() + row * width;
    for (uint64_t column = in.start; column < end; column++) {
      const uint16_t entry = rowEntries[column];
      if (notFull ? Entry_Not_Full(entry) : Entry_Has_Water(entry)) {
        first = first < 0 ? static_cast<int64_t>(column) : first;
        last = static_cast<int64_t>(column);
      }
    }
    if (first < 0) {
      continue;
    }
    // The span reaches from the first match to the last and takes in what lies between: matches at
    // columns 3, 4 and 9 give start 3 and length 7.
    out.spans[row] = {static_cast<uint32_t>(first), static_cast<uint32_t>(last - first + 1)};
    if (!any) {
      out.firstRow = static_cast<uint32_t>(row);
    }
    out.rowCount = static_cast<uint32_t>(row - out.firstRow + 1);
    any = true;
  }
  return any;
}

bool Lake_Map::Water_Corner_Colours(const uint32_t x, const uint32_t z, const float (&eye)[3], const Fog_Range &fog,
                                    std::array<Corner_Colours, 4> &colours) const {
  if (x >= width || z >= height) {
    return false;
  }
  const Lake *const lake = Lake_Of_Entry(Get_Tile_Entry(x, z));
  if (lake == nullptr) {
    return false;
  }
  const float eyeAbove = eye[1] - lake->level;
  for (uint32_t corner = 0; corner < 4; corner++) {
    // Bit 0 of corner steps along x and bit 1 along z, giving (x, z), (x+1, z), (x, z+1), (x+1,
    // z+1).
    const uint32_t px = x + (corner & 1);
    const uint32_t pz = z + (corner >> 1);
    const float ground = landscape.Point_Height(px, pz);
    const float depth = lake->level - ground;
    const float c = 0.5f + 0.02f * depth;
    const float dx = eye[0] - Landscape::TILE_SIZE * static_cast<float>(px);
    const float dy = eye[1] - ground;
    const float dz = eye[2] - Landscape::TILE_SIZE * static_cast<float>(pz);
    const float r = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The ground is fogged as far as the light travels through the air to
    // the surface; an eye at or below the ground takes the whole distance.
    const float through = depth + eyeAbove;
    // By similar triangles: an eye 30 above the water, depth 10 and r 80 give 80 * 30 / 40, so 60
    // of the way is through air.
    const float distance = through > 0.0f ? r * eyeAbove / through : r;
    const float s = static_cast<float>(landscape.Fog_Shade(px, pz)) / 255.0f;
    const float light = 0.4f + 0.6f * s;
    colours[corner].surface = Argb(Byte(255.0f * c), 128, 128, 128);
    colours[corner].depth = Argb(Fog_Factor(fog, distance), Byte(6.0f * s + 4.0f),
                                 Byte((200.0f - 150.0f * c) * light), Byte((300.0f - 250.0f * c) * light));
  }
  return true;
}
