#pragma once

#include "core/Vec2.h"
#include "core/Vec3.h"
#include "core/Vec4.h"
#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Rasteriser/DirectX_8/Renderable_terrain_tile.h"
#include "v/Rasteriser/DirectX_8/Terrain_landscape.h"
#include "v/Rasteriser/DirectX_8/Tile_span.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

class Rasteriser_driver;
struct Render_context;

// A 2D transform from world x and z to a ground texture's u and v:
// (u, v) = inverse((a, b), (c, d)) applied to (x - tx, z - tz).
struct Ground_transform_2d {
  float a = 1.0f;
  float b = 0.0f;
  float tx = 0.0f;
  float c = 0.0f;
  float d = 1.0f;
  float tz = 0.0f;
};

// What the tile renderers read while they turn a bucket into vertices.
struct Terrain_draw_context {
  const Render_context *context = nullptr;
  Rasteriser_driver *driver = nullptr;
  Terrain_landscape *landscape = nullptr;
  // Grid-local.
  Vec3<float> eye;
  bool augmentation = false;
  uint32_t waterDetail = 1;
  uint32_t vertexLimit = 0;
  uint32_t triangleLimit = 0;
  // Set for a tile-list draw (decals, ground shadows), none for the
  // landscape itself.
  const Ground_transform_2d *groundTransform = nullptr;
  // The texture's quadrilateral on the ground (grid-local x, z) that a
  // tile-list draw's tiles are cut to; null: whole tiles.
  const std::array<Vec2<float>, 4> *clipQuad = nullptr;
  // Every tile of a tile-list draw goes to this material.
  Cached_material *forcedMaterial = nullptr;
  bool waterPass = false;
  // The frame's vertices: clip space, screen space, and their grid-local
  // positions (so that an augmented edge can place new points).
  const Vec4<float> *clipVertices = nullptr;
  const Vec4<float> *screenVertices = nullptr;
  const Vec3<float> *positions = nullptr;
  // Per tile, row after row: bit 0 when triangle A faces away from the eye,
  // bit 1 likewise for triangle B.
  const uint8_t *facing = nullptr;
  // The landscape's texture coordinates of each tile code, asked once per
  // draw rather than once per tile; null: ask the landscape.
  const Terrain_landscape::Corner_Coordinates *const *tileCoordinates = nullptr;
};

// A fixed array with a top; it never grows, its owner empties it first.
template <typename Entry>
class Bucket_stack {
 public:
  explicit Bucket_stack(uint32_t capacity) : entries(capacity) {}
  // The next count entries, taken as they stand for the caller to fill;
  // null when they do not fit.
  Entry *Push_Slots(uint32_t count) {
    if (count > entries.size() - used) {
      return nullptr;
    }
    used += count;
    return &entries[used - count];
  }
  bool Full() const { return used == entries.size(); }
  void Clear() { used = 0; }
  uint32_t Size() const { return used; }
  uint32_t Capacity() const { return static_cast<uint32_t>(entries.size()); }
  std::span<const Entry> Entries() const { return {entries.data(), used}; }

 private:
  std::vector<Entry> entries;
  uint32_t used = 0;
};

// Draws the visible tiles of one landscape: makes each frame's vertices once
// (heights, distance fog, cloud shadow, fog of war), sorts the tiles into
// buckets by material and by whether they need clipping, and hands every full
// bucket to its material's tile drawing. One per landscape, made by the
// rasteriser; the driver's subclass sets the batch limits.
class Terrain_renderer {
 public:
  // Room kept in a bucket for one more tile at its most augmented.
  static constexpr uint32_t VERTEX_HEADROOM = 66;
  static constexpr uint32_t TRIANGLE_HEADROOM = 64;
  static constexpr uint32_t EXTRA_VERTICES = 1000;
  // Tile levels: the ground, and the static-shadow pass over it.
  static constexpr uint32_t GROUND_LEVEL = 0;
  static constexpr uint32_t SHADOW_LEVEL = 2;

  // Both borrowed; they outlive the renderer. The bucket size is the option
  // tiles_per_bucket, read now.
  Terrain_renderer(Rasteriser_driver &driver, Terrain_landscape &landscape);
  virtual ~Terrain_renderer();
  Terrain_renderer(const Terrain_renderer &) = delete;
  Terrain_renderer &operator=(const Terrain_renderer &) = delete;

  virtual uint32_t Vertex_Limit() const = 0;
  virtual uint32_t Triangle_Limit() const = 0;

  // Brackets tile-list draws: every tile goes to forcedMaterial (the decal's
  // or the shadow blob's) when one is given.
  void Begin(const Render_context &context, Cached_material *forcedMaterial, bool waterPass);
  // The tiles of rows that a ground texture covers, placed by the transform
  // (world to texture), between Begin and End; with a quadrilateral (the
  // texture's corners, grid-local x and z) each tile is cut to it, so that
  // the texture shows over its own rectangle alone.
  void Draw_Tiles(const Ground_transform_2d &transform, const Tile_span &rows, bool waterPass,
                  const std::array<Vec2<float>, 4> *clipQuad = nullptr);
  void End();
  // The landscape's visible rows: once for the land, once more as the water
  // pass. Flushes the rasteriser itself.
  void Draw_Landscape(const Render_context &context, const Tile_span &rows, bool waterPass);

  bool Busy() const { return busy; }

  // What the last Draw_Landscape or Draw_Tiles did, for tools and tests.
  struct Frame_counts {
    uint32_t vertices = 0;
    uint32_t tiles = 0;
    uint32_t buckets = 0;
    uint32_t shadowTiles = 0;
  };
  const Frame_counts &Last_Counts() const { return counts; }

 protected:
  Rasteriser_driver &driver;

 private:
  struct Bucket;
  // Ordered by creation, so that buckets are drawn alike every run.
  using Bucket_map = std::map<Cached_material *, Bucket *, Cached_material_order>;

  void Fill_Context(const Render_context &context, Cached_material *forcedMaterial, bool waterPass);
  // Vertices, their transforms, fog and cloud, and the facing bytes; false
  // when there is nothing to draw or no camera to draw it through.
  bool Prepare_Frame(const Render_context &context, const Tile_span &rows, bool waterPass);
  // The row's span cut to the grid; false for an empty row.
  bool Row_Span(const Tile_span &rows, uint32_t z, uint32_t &first, uint32_t &count) const;
  // Frame vertices for the points [firstX, endX) of grid row z; numbers,
  // when given, takes their frame numbers.
  void New_Vertices(uint32_t firstX, uint32_t endX, uint32_t z, bool waterPass, std::span<const float> heights,
                    uint32_t *numbers);
  bool Generate_Vertices(const Tile_span &rows, bool waterPass);
  void Transform_Vertices(const Render_context &context);
  void Fog_And_Cloud(const Render_context &context);
  // Each frame vertex's light under the fog of war, in one pass over them.
  void Shade_Vertices();
  void Compute_Facing(const Tile_span &rows);
  // rowWanted: which tiles of the row's span the pass draws; shadows: only
  // those that carry a static shadow.
  void Wanted_Tiles(uint32_t z, uint32_t first, uint32_t count, bool shadows);
  // Writes the fog and light of the wanted tiles' corners into the
  // landscape's point arrays.
  void Light_Row(uint32_t z, uint32_t first, uint32_t count, std::span<uint32_t> colours, std::span<uint8_t> light);
  // rowMaterials: each tile's material in the pass.
  void Row_Materials(uint32_t z, uint32_t first, uint32_t count, uint32_t level);
  // The bucket that takes the material's tiles, clipped or not; null for no
  // material to draw with.
  Bucket *Take_Bucket(Cached_material *material, bool clipped);
  // The wanted tiles of the row's span into their buckets, each bucket drawn
  // once ready.
  void Add_Row_Tiles(uint32_t z, uint32_t first, uint32_t count, uint32_t level);
  // One tile cut to the draw's quadrilateral; false when nothing of it is
  // left to draw.
  bool Add_Clipped_Tile(Bucket &bucket, uint32_t x, uint32_t z, uint32_t corner00, uint32_t corner10,
                        uint32_t corner01);
  // Full, or too near the batch's limits to take a tile at its most
  // augmented.
  bool Bucket_Ready(const Bucket &bucket) const;
  // Plain tiles the bucket takes until it is ready, at least 1.
  uint32_t Plain_Tiles_Until_Ready(const Bucket &bucket) const;
  void Draw_Bucket(Bucket_map &map, Bucket_map::iterator where);
  void Draw_Open_Buckets();
  // shadows: only the tiles that carry a static shadow.
  void Add_Rows(const Tile_span &rows, uint32_t level, bool shadows);

  Terrain_landscape &landscape;
  const uint32_t width;
  const uint32_t height;
  const uint32_t vertexCapacity;
  const uint32_t bucketCapacity;
  bool busy = false;
  Vec3<float> *positions = nullptr;
  Vec4<float> *clipVertices = nullptr;
  Vec4<float> *screenVertices = nullptr;
  std::vector<uint8_t> fog;
  std::vector<uint8_t> cloud;
  std::vector<uint8_t> facing;
  // Per frame vertex: its grid point, and its light byte under the fog of
  // war.
  std::vector<Terrain_landscape::Grid_point> points;
  std::vector<uint8_t> shade;
  // Per tile of the row being added.
  std::vector<uint8_t> rowWanted;
  std::vector<Terrain_landscape::Tile_Water> rowWater;
  std::vector<uint8_t> rowClipped;
  std::vector<Cached_material *> rowMaterials;
  // The frame vertices of each drawn row's near edge, column by column from
  // the row's first (rowNear[z] is where row z starts); the far edge of row z
  // is made in one run from rowFar[z].
  std::vector<uint32_t> nearIndices;
  std::vector<uint32_t> rowNear;
  std::vector<uint32_t> rowFar;
  uint32_t vertexCount = 0;
  Bucket_map clippedBuckets;
  Bucket_map unclippedBuckets;
  struct Open_bucket {
    Cached_material *material = nullptr;
    Bucket *bucket = nullptr;
  };
  // The bucket each map last took a tile into: unclipped, clipped.
  Open_bucket recentBuckets[2];
  std::vector<std::unique_ptr<Bucket>> buckets;
  std::vector<Bucket *> freeBuckets;
  std::array<const Terrain_landscape::Corner_Coordinates *, 256> tileCoordinates{};
  Terrain_draw_context drawContext;
  Frame_counts counts;
};
