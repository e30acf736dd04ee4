/*
 * Holds a terrain grid of heights and what is derived from it: two triangle normals per tile, a
 * lit colour per point, texture bytes, lakes, visibility and the driver's landscape data. Build
 * fills these in order, heights before normals before lighting, and Free empties them again. Later
 * edits go through Set_Tile_Heights and Set_Tile_Texture, which bring the derived arrays up to
 * date and tell the driver data. Positions come in two frames: playable ones start at the first
 * tile inside the edge, grid-local ones at the corner of the whole grid, edge tiles further out.
 */
#include "terrain/Landscape.h"

#include "terrain/Landscape_block_bounds.h"
#include "terrain/Landscape_instance.h"

#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"

#include <algorithm>
#include <cmath>

namespace {

Landscape *currentLandscape = nullptr;

// The steepest a slope may face away from the sun and still be lit: 70 degrees.
constexpr float MAX_LIGHT_ANGLE = 1.2217305f;
const Vec3<float> UP = {0.0f, 1.0f, 0.0f};

// Tiles left for play along one axis; an edge wider than half the grid
// leaves none rather than wrapping around.
float Playable_Extent(const uint32_t tiles, const uint32_t edge) {
  const int64_t playable = int64_t{tiles} - 2 * int64_t{edge};
  return static_cast<float>(std::max<int64_t>(playable, 0)) * Landscape::TILE_SIZE;
}

Vec3<float> Sum(const Vec3<float> &a, const Vec3<float> &b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// Tabulates the texture corners for each attribute byte: bits 0-1 the column and 2-3 the row in a
// 4 x 4 sheet, bit 4 mirrors v, bit 5 mirrors u, bits 6-7 quarter turns. The turn comes before the
// mirroring, so swapping them would change turned and mirrored tiles. Byte 0x46 is column 2, row
// 1, one turn: its corner 1 (dx 1, dz 0) turns to (0, 0) and gives (0.5, 0.25).
std::array<Landscape::Corner_Coordinates, 256> Make_Texture_Coordinates() {
  std::array<Landscape::Corner_Coordinates, 256> table{};
  for (uint32_t byte = 0; byte < 256; byte++) {
    const float uCell = static_cast<float>(byte & 3);
    const float vCell = static_cast<float>(byte >> 2 & 3);
    const bool mirrorV = (byte & 0x10) != 0;
    const bool mirrorU = (byte & 0x20) != 0;
    const uint32_t rotation = byte >> 6;
    for (uint32_t corner = 0; corner < 4; corner++) {
      const float dx = static_cast<float>(corner & 1);
      const float dz = static_cast<float>(corner >> 1);
      const float turned[4][2] = {{dx, dz}, {dz, 1 - dx}, {1 - dx, 1 - dz}, {1 - dz, dx}};
      float su = turned[rotation][0];
      float sv = turned[rotation][1];
      sv = mirrorV ? 1 - sv : sv;
      su = mirrorU ? 1 - su : su;
      table[byte][corner] = {(su + uCell) * 0.25f, (sv + vCell) * 0.25f};
    }
  }
  return table;
}

// Each channel is rounded by itself and the top byte comes out 0. The factor must lie between 0
// and 1, or a channel would spill into its neighbour; 0xFF at 0.342 gives 87.
uint32_t Scaled_Colour(const uint32_t colour, const float d) {
  const auto channel = [&](const uint32_t shift) {
    return static_cast<uint32_t>(std::lround(static_cast<float>(colour >> shift & 0xFF) * d)) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

}  // namespace

Landscape::Landscape() : lakeMap(*this) {}

Landscape::Landscape(const Engine_options &engineOptions, Rasteriser_driver *const driver)
    : options(&engineOptions), rasteriser(driver), lakeMap(*this) {}

Landscape::~Landscape() { Free(); }

bool Landscape::Fog_Of_War_Enabled() const { return options == nullptr || options->enable_fog_of_war.Get() != 0; }

// Clamped before narrowing, since a setting of 300 would otherwise wrap to 44 instead of stopping
// at 255.
uint8_t Landscape::Fog_Of_War_Intensity() const {
  constexpr int32_t DEFAULT_INTENSITY = 100;
  const int32_t intensity = options != nullptr ? options->fog_of_war_shadow_intensity.Get() : DEFAULT_INTENSITY;
  return static_cast<uint8_t>(std::clamp(intensity, 0, 255));
}

bool Landscape::Lakes_Enabled() const { return options == nullptr || options->enable_lakes.Get() != 0; }

// Unlike fog of war and lakes, static shadows are off when there are no options.
bool Landscape::Static_Shadows_Enabled() const {
  return options != nullptr && options->enable_static_shadows.Get() != 0;
}

Landscape *Landscape::Current() { return currentLandscape; }

void Landscape::Set_Current(Landscape *const landscape) {
  currentLandscape = landscape;
  Map_Play_Area::Install(landscape);
}

const Landscape::Corner_Coordinates &Landscape::Texture_Coordinates(const uint8_t attributeByte) {
  static const std::array<Corner_Coordinates, 256> table = Make_Texture_Coordinates();
  return table[attributeByte];
}

// Puts the origin of playable coordinates at the first tile inside the edge. With 10 tiles and an
// edge of 2, the play area covers tiles 0 to 5 and the whole area tiles -2 to 7.
void Landscape::Set_Grid_Size(const uint32_t gridWidth, const uint32_t gridHeight, const uint32_t gridEdge) {
  width = gridWidth;
  height = gridHeight;
  edge = gridEdge;
  edgeOffset = static_cast<float>(edge) * TILE_SIZE;
  playArea = {0.0f, 0.0f, Playable_Extent(width, edge), Playable_Extent(height, edge)};
  wholeArea = {-edgeOffset, -edgeOffset, static_cast<float>(int64_t{width} - edge) * TILE_SIZE,
               static_cast<float>(int64_t{height} - edge) * TILE_SIZE};
}

void Landscape::Free() {
  Set_Grid_Size(0, 0, 0);
  heights.clear();
  normals.clear();
  vertexColours.clear();
  waterColours.clear();
  attributes.clear();
  materials.clear();
  fogShades.clear();
  shadowFlags.clear();
  untouchedHeights.clear();
  untouchedNormals.clear();
  shadowOutline.clear();
  lakeMap.Reset(0, 0);
  blockBounds.reset();
  visibility.reset();
  // The texture set hands its lighting pages back to the landscape data.
  textureSet.reset();
  landscapeData.reset();
  lightingRefresh = false;
  highest = lowest = 0.0f;
  built = false;
}

// Frees the old landscape first, so a refused input leaves an empty one, not the previous one. The
// input counts grid points, one more than tiles along each axis: 65 points make 64 tiles.
bool Landscape::Build(const Build_Input &input) {
  Free();
  if (input.gridWidth < 2 || input.gridHeight < 2 ||
      input.heights.size() != size_t{input.gridWidth} * input.gridHeight) {
    return false;
  }
  Set_Grid_Size(input.gridWidth - 1, input.gridHeight - 1, input.edge);
  heights = input.heights;
  const size_t tiles = size_t{width} * height;
  normals.assign(tiles * 2, UP);
  materials.assign(tiles, 0);
  attributes.assign(tiles, 0);
  shadowFlags.assign(tiles, 0);
  for (uint32_t z = 0; z < height; z++) {
    for (uint32_t x = 0; x < width; x++) {
      Compute_Tile_Normals(x, z);
    }
  }
  // With fog of war off the grid starts at 1 instead of 0, and Explored takes any count above 0 as
  // seen.
  visibility =
      std::make_unique<Visibility_grid>(width, height, Fog_Of_War_Enabled() ? 0 : 1, edge, Fog_Of_War_Intensity());
  vertexColours.assign(heights.size(), 0);
  waterColours.assign(heights.size(), 0);
  fogShades.assign(heights.size(), 0);
  const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
  lowest = *low;
  highest = *high;
  sunColour = input.sunColour & 0xFFFFFF;
  sunVector = input.sunVector.Normalised();
  // Lighting needs all tile normals and the normalised sun vector, so it runs after both. The
  // loops include the last row and column because points outnumber tiles by one.
  for (uint32_t z = 0; z <= height; z++) {
    for (uint32_t x = 0; x <= width; x++) {
      Light_Point(x, z);
    }
  }
  // Without a driver a plain Driver_landscape_data takes its place, so the editing methods can
  // call it on a built landscape without a null check.
  landscapeData = rasteriser != nullptr ? rasteriser->create_landscape_data(*this, input.progress)
                                        : std::make_unique<Driver_landscape_data>();
  lakeMap.Reset(width, height);
  untouchedHeights = heights;
  untouchedNormals = normals;
  built = true;
  blockBounds = std::make_unique<Landscape_block_bounds>(*this);
  return true;
}

// Bounds exist only after Build, so a change reported earlier has nothing to recompute.
void Landscape::Lakes_Changed() {
  if (blockBounds != nullptr) {
    blockBounds->Recompute();
  }
}

std::unique_ptr<Ground_scene_node> Landscape::Make_Scene_Node() { return std::make_unique<Landscape_instance>(*this); }

bool Landscape::Play_Bounds(float (&box)[4]) const {
  box[0] = playArea.minX;
  box[1] = playArea.minZ;
  box[2] = playArea.maxX;
  box[3] = playArea.maxZ;
  return true;
}

bool Landscape::Contains(const float x, const float z) const {
  return built && x >= playArea.minX && x < playArea.maxX && z >= playArea.minZ && z < playArea.maxZ;
}

// The casts lose no sign, because the play area starts at 0 and tiles outside it have already been
// refused.
bool Landscape::Tile_At(const float x, const float z, uint16_t &column, uint16_t &row) const {
  int32_t c = 0;
  int32_t r = 0;
  if (!Get_Tile_Coordinates_Pair(x, z, c, r)) {
    return false;
  }
  column = static_cast<uint16_t>(c);
  row = static_cast<uint16_t>(r);
  return true;
}

float Landscape::Vertex_Height(const uint32_t column, const uint32_t row) const {
  return Corner_Height(static_cast<int32_t>(column), static_cast<int32_t>(row));
}

// Takes grid-local tiles and reports those in the edge as unexplored: with 10 tiles and an edge of
// 2, only columns 2 to 7 can be explored. The visibility grid is addressed one further along both
// axes.
bool Landscape::Explored(const int32_t gridColumn, const int32_t gridRow) const {
  const int64_t first = edge;
  if (visibility == nullptr || gridColumn < first || gridRow < first || gridColumn >= int64_t{width} - edge ||
      gridRow >= int64_t{height} - edge) {
    return false;
  }
  return visibility->Count(int64_t{gridColumn} + 1, int64_t{gridRow} + 1) > 0;
}

void Landscape::Make_Texture_Set(Terrain_texture_set::Setup setup) {
  if (!built) {
    return;
  }
  // The old set must go before the new one is made, since it hands its lighting pages back to the
  // same landscape data the new set is given.
  textureSet.reset();
  setup.landscapeData = landscapeData.get();
  setup.lightingPages = Static_Shadows_Enabled();
  textureSet = std::make_unique<Terrain_texture_set>(std::move(setup));
}

void Landscape::Reload_Terrain_Textures() {
  if (textureSet != nullptr) {
    textureSet->Reload_Terrain_Textures();
  }
}

// Does the pending lighting work once and clears the request. With shadows switched off, the pages
// are released and the tiles' shadow flags cleared; with shadows on, missing pages are loaded
// first, then every tile is relit.
void Landscape::Refresh_Tile_Lighting() {
  if (!lightingRefresh || landscapeData == nullptr) {
    return;
  }
  lightingRefresh = false;
  if (textureSet != nullptr && !Static_Shadows_Enabled()) {
    textureSet->Release_Lighting_Pages();
    std::fill(shadowFlags.begin(), shadowFlags.end(), uint8_t{0});
    return;
  }
  // Without a texture set the pages are whoever prepared them: only relit.
  const bool reloaded = textureSet != nullptr && !textureSet->Lighting_Pages_Loaded();
  if (reloaded) {
    textureSet->Load_Lighting_Pages();
    std::fill(shadowFlags.begin(), shadowFlags.end(), uint8_t{0});
  }
  for (uint32_t z = 0; z < height; z++) {
    for (uint32_t x = 0; x < width; x++) {
      landscapeData->Refresh_Tile_Lighting(x, z);
    }
  }
  // Freshly loaded pages hold no projected shadows, which is why the flags were cleared above. The
  // shadows go back on only after the loop has relit the tiles.
  if (reloaded) {
    Reproject_Static_Shadows();
  }
}

// Detaches the texture set before the data it points to is destroyed, then puts plain data in its
// place so that later edits still have an object to call.
void Landscape::Release_Driver_Data() {
  if (textureSet != nullptr) {
    textureSet->Set_Landscape_Data(nullptr);
  }
  // What the old driver's data held of the shadows went with it.
  std::fill(shadowFlags.begin(), shadowFlags.end(), uint8_t{0});
  if (landscapeData != nullptr) {
    landscapeData = std::make_unique<Driver_landscape_data>();
  }
  rasteriser = nullptr;
}

// On a landscape that is not built, only the driver is remembered, for the next Build to use.
// Otherwise the texture set is pointed at the new data before the rebuild is requested.
void Landscape::Rebuild_Driver_Data(Rasteriser_driver &driver) {
  rasteriser = &driver;
  if (!built) {
    return;
  }
  landscapeData = driver.create_landscape_data(*this, nullptr);
  if (textureSet != nullptr) {
    textureSet->Set_Landscape_Data(landscapeData.get());
  }
  Request_Rebuild();
}

// Cuts the tile along the diagonal from (x, z) to (x + 1, z + 1) and stores the upward normal of
// each half: first the one with corner (x + 1, z), then the one with (x, z + 1). The 5s are the
// tile's side, and y is 25 before normalising, so it stays positive and Height_Local can divide by
// it. If the ground rises 5 along x, both normals are about (-0.707, 0.707, 0).
void Landscape::Compute_Tile_Normals(const uint32_t x, const uint32_t z) {
  const float h00 = Point_Height(x, z);
  const float h10 = Point_Height(x + 1, z);
  const float h01 = Point_Height(x, z + 1);
  const float h11 = Point_Height(x + 1, z + 1);
  normals[Tile_Index(x, z) * 2] = Vec3<float>{-5 * (h10 - h00), 25, 5 * (h10 - h11)}.Normalised();
  normals[Tile_Index(x, z) * 2 + 1] = Vec3<float>{5 * (h01 - h11), 25, -5 * (h01 - h00)}.Normalised();
}

// Averages the six triangles that meet at the point: both halves of the tiles diagonally after and
// before it, but only the touching half of the other two, where the point lies off the diagonal.
// Tiles off the grid count as flat.
Vec3<float> Landscape::Vertex_Normal(const int64_t x, const int64_t z) const {
  const auto normal = [&](const int64_t tx, const int64_t tz, const int32_t triangle) {
    if (tx < 0 || tz < 0 || tx >= width || tz >= height) {
      return UP;
    }
    return normals[Tile_Index(static_cast<uint32_t>(tx), static_cast<uint32_t>(tz)) * 2 + triangle];
  };
  Vec3<float> sum = Sum(normal(x, z, 0), normal(x, z, 1));
  sum = Sum(sum, Sum(normal(x - 1, z - 1, 0), normal(x - 1, z - 1, 1)));
  sum = Sum(sum, Sum(normal(x - 1, z, 0), normal(x, z - 1, 1)));
  return sum.Normalised();
}

// Bends the sun toward the normal when it stands more than 70 degrees away, so the dot product in
// Light_Point does not fall below cos 70, about 0.342. Flat ground under a sun 80 degrees from the
// vertical gets 0.342, not 0.174.
Vec3<float> Landscape::Get_Light_Direction(const Vec3<float> &normal) const {
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
  const float angle = std::acos(std::clamp(normal.Dot(sunVector), -1.0f, 1.0f));
  if (angle <= MAX_LIGHT_ANGLE) {
    return sunVector;
  }
  // Turn within the plane of the normal and the sun: the part of the sun
  // across the normal, normalised, makes the second axis.
  Vec3<float> across = Sum(sunVector, normal.Scaled(-normal.Dot(sunVector)));
  // A normal pointing straight away from the sun defines no plane with it. Any direction across
  // the normal will do, so an axis not nearly parallel to the normal is taken and its part along
  // the normal removed.
  if (across.Length() == 0.0f) {
    across = std::abs(normal.x) < 0.9f ? Vec3<float>{1.0f, 0.0f, 0.0f} : Vec3<float>{0.0f, 0.0f, 1.0f};
    across = Sum(across, normal.Scaled(-normal.Dot(across)));
  }
  across.Normalise();
  return Sum(normal.Scaled(std::cos(MAX_LIGHT_ANGLE)), across.Scaled(std::sin(MAX_LIGHT_ANGLE)));
}

void Landscape::Light_Point(const uint32_t x, const uint32_t z) {
  const Vec3<float> n = Vertex_Normal(x, z);
  const float d = n.Dot(Get_Light_Direction(n));
  vertexColours[Point_Index(x, z)] = Scaled_Colour(sunColour, d);
}

// Turns a playable tile into a grid-local one by adding the edge, and refuses tiles outside the
// play area. With 10 tiles and an edge of 2, x may be 0 to 5 and becomes 2 to 7. The sums are
// 64-bit so that large values cannot wrap.
bool Landscape::Playable_To_Grid(const int64_t x, const int64_t z, uint32_t &gx, uint32_t &gz) const {
  if (!built || x < 0 || z < 0 || x + 2 * int64_t{edge} >= width || z + 2 * int64_t{edge} >= height) {
    return false;
  }
  gx = static_cast<uint32_t>(x + edge);
  gz = static_cast<uint32_t>(z + edge);
  return true;
}

// Flattens each playable tile to the level by moving its four corner points; tiles outside the
// play area are skipped. The untouched heights and normals saved by Build stay as they were.
void Landscape::Set_Tile_Heights(const std::span<const Tile_Coord> tiles, const float level) {
  for (const Tile_Coord &tile : tiles) {
    uint32_t gx = 0;
    uint32_t gz = 0;
    if (!Playable_To_Grid(tile.x, tile.z, gx, gz)) {
      continue;
    }
    for (uint32_t dz = 0; dz <= 1; dz++) {
      for (uint32_t dx = 0; dx <= 1; dx++) {
        heights[Point_Index(gx + dx, gz + dz)] = level;
      }
    }
    // The moved corners are shared with the eight tiles around, so their normals change too. They
    // must be ready before Light_Point averages them below.
    for (int64_t nz = int64_t{gz} - 1; nz <= int64_t{gz} + 1; nz++) {
      for (int64_t nx = int64_t{gx} - 1; nx <= int64_t{gx} + 1; nx++) {
        if (nx >= 0 && nz >= 0 && nx < width && nz < height) {
          Compute_Tile_Normals(static_cast<uint32_t>(nx), static_cast<uint32_t>(nz));
        }
      }
    }
    for (uint32_t dz = 0; dz <= 1; dz++) {
      for (uint32_t dx = 0; dx <= 1; dx++) {
        Light_Point(gx + dx, gz + dz);
        landscapeData->Point_Light_Changed(*this, gx + dx, gz + dz);
      }
    }
    highest = std::max(highest, level);
  }
  // Done once after the whole batch, as it recomputes the block bounds.
  Lakes_Changed();
}

bool Landscape::Tile_Height_Range(const int32_t x, const int32_t z, float &low, float &high) const {
  uint32_t gx = 0;
  uint32_t gz = 0;
  if (!Playable_To_Grid(x, z, gx, gz)) {
    return false;
  }
  const float corners[4] = {Point_Height(gx, gz), Point_Height(gx + 1, gz), Point_Height(gx, gz + 1),
                            Point_Height(gx + 1, gz + 1)};
  low = *std::min_element(std::begin(corners), std::end(corners));
  high = *std::max_element(std::begin(corners), std::end(corners));
  return true;
}

// Takes a playable tile but gives grid-local positions: with an edge of 2, tile 0 starts two tile
// sizes along. The corners come in the order (x, z), (x + 1, z), (x, z + 1), (x + 1, z + 1).
bool Landscape::Tile_Corners(const int32_t x, const int32_t z, std::array<Vec3<float>, 4> &corners) const {
  uint32_t gx = 0;
  uint32_t gz = 0;
  if (!Playable_To_Grid(x, z, gx, gz)) {
    return false;
  }
  for (uint32_t i = 0; i < 4; i++) {
    const uint32_t px = gx + (i & 1);
    const uint32_t pz = gz + (i >> 1);
    corners[i] = {TILE_SIZE * static_cast<float>(px), Point_Height(px, pz), TILE_SIZE * static_cast<float>(pz)};
  }
  return true;
}

// Takes grid-local tiles, edge included, unlike Set_Tile_Heights. The range check also turns away
// an empty landscape, whose width is 0 and which has no driver data to tell.
void Landscape::Set_Tile_Texture(const int64_t x, const int64_t z, uint8_t material, uint8_t uCell, uint8_t vCell,
                                 const bool mirrorV, const bool mirrorU, const int32_t rotation) {
  if (x < 0 || z < 0 || x >= width || z >= height) {
    return;
  }
  const size_t index = Tile_Index(static_cast<uint32_t>(x), static_cast<uint32_t>(z));
  const Packed_terrain_textures *const packed = textureSet != nullptr ? textureSet->Packed() : nullptr;
  if (packed != nullptr) {
    packed->Translate(material, uCell, vCell, material, uCell, vCell);
  }
  // Packs the byte in the layout Make_Texture_Coordinates reads: column 2, row 1 and one turn
  // without mirroring give 0x46.
  materials[index] = material;
  attributes[index] = static_cast<uint8_t>((uCell & 3) | (vCell & 3) << 2 | (mirrorV ? 0x10 : 0) |
                                           (mirrorU ? 0x20 : 0) | (rotation & 3) << 6);
  landscapeData->Tile_Texture_Changed(*this, static_cast<uint32_t>(x), static_cast<uint32_t>(z));
}

void Landscape::Reveal_All() {
  if (visibility != nullptr) {
    visibility->Reveal_All();
  }
}

bool Landscape::Get_Tile_Coordinates(const Vec3<float> &point, int32_t &column, int32_t &row) const {
  return Get_Tile_Coordinates_Pair(point.x, point.z, column, row);
}

bool Landscape::Get_Tile_Coordinates_Pair(const float x, const float z, int32_t &column, int32_t &row) const {
  // The comparison is negated as a whole so that a NaN position is refused as well. On failure the
  // outputs are left untouched.
  if (!built || !(x >= playArea.minX && x < playArea.maxX && z >= playArea.minZ && z < playArea.maxZ)) {
    return false;
  }
  column = static_cast<int32_t>(std::floor(x * 0.2f));
  row = static_cast<int32_t>(std::floor(z * 0.2f));
  return true;
}

bool Landscape::Get_Tile_Coordinates_Short(const Vec3<float> &point, int16_t &column, int16_t &row) const {
  int32_t c = 0;
  int32_t r = 0;
  if (!Get_Tile_Coordinates_Pair(point.x, point.z, c, r)) {
    return false;
  }
  column = static_cast<int16_t>(c);
  row = static_cast<int16_t>(r);
  return true;
}

// Covers the edge too, but still counts from the playable origin, so edge tiles before it are
// negative. Floor matters there: x = -3 gives -0.6 and so column -1, where a plain cast would give
// 0.
bool Landscape::Get_Grid_Coordinates(const float x, const float z, int32_t &column, int32_t &row) const {
  if (!built || !(x >= wholeArea.minX && x < wholeArea.maxX && z >= wholeArea.minZ && z < wholeArea.maxZ)) {
    return false;
  }
  column = static_cast<int32_t>(std::floor(x * 0.2f));
  row = static_cast<int32_t>(std::floor(z * 0.2f));
  return true;
}

float Landscape::Height_Local(const float gx, const float gz) const {
  const float extentX = static_cast<float>(width) * TILE_SIZE;
  const float extentZ = static_cast<float>(height) * TILE_SIZE;
  if (heights.empty() || !(gx >= 0.0f && gx < extentX && gz >= 0.0f && gz < extentZ)) {
    return 0.0f;
  }
  // Multiplying by 0.2 may round up to the tile count just short of the far side, so the tile is
  // held to the last one.
  const uint32_t c = std::min(static_cast<uint32_t>(gx * 0.2f), width - 1);
  const uint32_t r = std::min(static_cast<uint32_t>(gz * 0.2f), height - 1);
  const float fx = gx - TILE_SIZE * static_cast<float>(c);
  const float fz = gz - TILE_SIZE * static_cast<float>(r);
  // Picks the half of the tile the point is in and follows its plane from the corner (c, r). With
  // a normal of (-0.707, 0.707, 0) and fx = 2.5, the ground is 2.5 above that corner.
  const Vec3<float> &n = fx > fz ? Normal_A(c, r) : Normal_B(c, r);
  return Point_Height(c, r) - (n.x * fx + n.z * fz) / n.y;
}

float Landscape::Height_At(const bool water, const float x, const float z) const {
  const float gx = x + edgeOffset;
  const float gz = z + edgeOffset;
  const float ground = Height_Local(gx, gz);
  if (!water) {
    return ground;
  }
  // The water is looked up at the nearest grid point's tile, so that shores
  // meet the surface where the water colour says they do.
  const float tx = std::round(gx * 0.2f);
  const float tz = std::round(gz * 0.2f);
  if (!(tx >= 0.0f && tz >= 0.0f && tx < static_cast<float>(width) && tz < static_cast<float>(height))) {
    return ground;
  }
  const Lake_Map::Lake *const lake = lakeMap.Get_Lake(static_cast<int64_t>(tx), static_cast<int64_t>(tz));
  // A lake's level counts only where it is above the ground: level 3 over ground at 4 returns 4.
  return lake != nullptr && lake->level > ground ? lake->level : ground;
}

// Takes playable coordinates, negative ones reaching into the edge. The far limits are inclusive
// because the last tile's outer corners lie at width and height; beyond them the height is 0.
float Landscape::Corner_Height(const int32_t x, const int32_t z) const {
  const int64_t gx = int64_t{x} + edge;
  const int64_t gz = int64_t{z} + edge;
  if (heights.empty() || gx < 0 || gz < 0 || gx > width || gz > height) {
    return 0.0f;
  }
  return Point_Height(static_cast<uint32_t>(gx), static_cast<uint32_t>(gz));
}
