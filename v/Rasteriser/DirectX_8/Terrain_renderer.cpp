/*
 * Draws the visible tiles of a landscape, grouped so that tiles of one material and clip state go
 * out together. Prepare_Frame numbers the points of the rows in view and gives them a place, fog
 * and light; Add_Rows turns tiles into entries that refer to those numbers and gathers them in
 * buckets, and Draw_Bucket hands a bucket to its material. Draw_Landscape does all this in one
 * call, while Draw_Tiles works only between Begin and End. The vertex arrays, row arrays and draw
 * context are members that the next draw or row overwrites, so the steps must keep their order.
 */
#include "v/Rasteriser/DirectX_8/Terrain_renderer.h"

#include "core/Vector_Kernels.h"
#include "v/Rasteriser/DirectX_8/Arena_allocator.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_material.h"
#include "v/Rasteriser/DirectX_8/Sky.h"
#include "v/Rasteriser/DirectX_8/Terrain_landscape.h"
#include "v/Rasteriser/DirectX_8/Tile_quad_clip.h"
#include "v/Rasteriser/DirectX_8/V_Logging.h"
#include "v/Structures/Atmosphere.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Render_context.h"
#include "v/Structures/Terrain_tile_augmentation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t MIN_TILES_PER_BUCKET = 2;
constexpr uint32_t MAX_TILES_PER_BUCKET = 1000;
// Clouds drift over the ground at this height.
constexpr float CLOUD_HEIGHT = 500.0f;
constexpr float CLOUD_SCALE = 0.001f;
// The clouds' second axis moves at this fraction of the first's speed.
constexpr float CLOUD_DRIFT = 0.3f;
constexpr uint8_t NO_CLOUD = 255;

template <typename T>
T *Arena_Array(const size_t count) {
  return static_cast<T *>(Arena_allocator::Instance().Allocate_Padded(count * sizeof(T)));
}

float Fraction(const float value) { return value - std::floor(value); }

}  // namespace

// Tiles waiting to be drawn in one call. The vertex and triangle totals are kept while tiles are
// added, because Bucket_Ready compares them with the context's limits and Draw_Bucket passes them
// on.
struct Terrain_renderer::Bucket {
  explicit Bucket(const uint32_t capacity) : tiles(capacity) {}
  Bucket_stack<Renderable_terrain_tile> tiles;
  uint32_t vertices = 0;
  uint32_t triangles = 0;
  bool clipped = false;
};

// The vertex arrays are sized once for the largest view, the whole grid, so a draw need not
// allocate them. A ground of 64 x 64 tiles gets 4 x 65 x 65 = 16900 vertices plus EXTRA_VERTICES.
Terrain_renderer::Terrain_renderer(Rasteriser_driver &rasteriser, Terrain_landscape &ground)
    : driver(rasteriser),
      landscape(ground),
      width(ground.Width()),
      height(ground.Height()),
      vertexCapacity(4 * (ground.Width() + 1) * (ground.Height() + 1) + EXTRA_VERTICES),
      bucketCapacity(static_cast<uint32_t>(std::clamp<int64_t>(rasteriser.Options().tiles_per_bucket.Get(),
                                                               MIN_TILES_PER_BUCKET, MAX_TILES_PER_BUCKET))) {
  positions = Arena_Array<Vec3<float>>(vertexCapacity);
  clipVertices = Arena_Array<Vec4<float>>(vertexCapacity);
  screenVertices = Arena_Array<Vec4<float>>(vertexCapacity);
  fog.resize(vertexCapacity);
  cloud.resize(vertexCapacity);
  points.resize(vertexCapacity);
  shade.resize(vertexCapacity);
  facing.resize(size_t{width} * (height + 1));
  rowWanted.resize(width);
  rowWater.resize(width);
  rowClipped.resize(width);
  rowMaterials.resize(width);
  nearIndices.reserve(vertexCapacity);
  rowNear.resize(height);
  rowFar.resize(height);
}

Terrain_renderer::~Terrain_renderer() {
  Arena_allocator &arena = Arena_allocator::Instance();
  arena.Free(positions);
  arena.Free(clipVertices);
  arena.Free(screenVertices);
}

// Starts from an empty context, so nothing of an earlier draw carries over. The context keeps a
// pointer to the Render_context, which must therefore live until the last Draw_Tiles before End.
void Terrain_renderer::Fill_Context(const Render_context &context, Cached_material *const forcedMaterial,
                                    const bool waterPass) {
  const Engine_options &options = driver.Options();
  drawContext = Terrain_draw_context{};
  drawContext.context = &context;
  drawContext.driver = &driver;
  drawContext.landscape = &landscape;
  if (context.camera != nullptr) {
    const Vec3<float> camera = context.camera->Get_Position();
    // The grid counts from the corner of its edge tiles, so the eye moves with it: 8 edge tiles
    // add 40 to x and z.
    const float offset = landscape.Grid_Offset();
    drawContext.eye = {camera.x + offset, camera.y, camera.z + offset};
  }
  drawContext.augmentation = !waterPass && options.enable_tile_augmentation.Get() != 0;
  // A negative setting must become 0 before the cast, which would turn -1 into 4294967295.
  drawContext.waterDetail = static_cast<uint32_t>(std::max<int32_t>(options.water_detail_level.Get(), 0));
  drawContext.vertexLimit = Vertex_Limit();
  drawContext.triangleLimit = Triangle_Limit();
  drawContext.forcedMaterial = forcedMaterial;
  drawContext.waterPass = waterPass;
  drawContext.clipVertices = clipVertices;
  drawContext.screenVertices = screenVertices;
  drawContext.positions = positions;
  drawContext.facing = facing.data();
  for (size_t code = 0; code < tileCoordinates.size(); ++code) {
    tileCoordinates[code] = &landscape.Tile_Texture_Coordinates(static_cast<uint8_t>(code));
  }
  drawContext.tileCoordinates = tileCoordinates.data();
}

// Draw_Tiles returns at once until this has set busy and filled the context; the forced material
// then stays in effect for each Draw_Tiles up to End.
void Terrain_renderer::Begin(const Render_context &context, Cached_material *const forcedMaterial,
                             const bool waterPass) {
  busy = true;
  Fill_Context(context, forcedMaterial, waterPass);
  driver.batch_mode(1);
}

void Terrain_renderer::End() { busy = false; }

void Terrain_renderer::Draw_Tiles(const Ground_transform_2d &transform, const Tile_span &rows, const bool waterPass,
                                  const std::array<Vec2<float>, 4> *const clipQuad) {
  if (!busy || drawContext.context == nullptr) {
    return;
  }
  const Render_context &context = *drawContext.context;
  counts = Frame_counts{};
  drawContext.waterPass = waterPass;
  // A cut tile lies flat on its two triangles.
  drawContext.augmentation = drawContext.augmentation && !waterPass && clipQuad == nullptr;
  // Both point at the caller's arguments and are cleared again before returning, so the context is
  // not left with dangling pointers.
  drawContext.groundTransform = &transform;
  drawContext.clipQuad = clipQuad;
  if (Prepare_Frame(context, rows, waterPass)) {
    Add_Rows(rows, GROUND_LEVEL, false);
    Draw_Open_Buckets();
  }
  drawContext.groundTransform = nullptr;
  drawContext.clipQuad = nullptr;
}

void Terrain_renderer::Draw_Landscape(const Render_context &context, const Tile_span &rows, const bool waterPass) {
  counts = Frame_counts{};
  Fill_Context(context, nullptr, waterPass);
  driver.batch_mode(1);
  if (!Prepare_Frame(context, rows, waterPass)) {
    return;
  }
  Add_Rows(rows, GROUND_LEVEL, false);
  Draw_Open_Buckets();
  if (!waterPass && driver.Options().enable_static_shadows.Get() != 0) {
    // The ground has to be out before the shadows are laid over it. The second pass reuses the
    // points made by Prepare_Frame.
    driver.flush();
    Add_Rows(rows, SHADOW_LEVEL, true);
    Draw_Open_Buckets();
  }
  driver.flush();
}

// Each step feeds a later one: positions come first, the transform and the fog read them, and the
// shading starts from the cloud bytes. False means there is nothing to draw: no camera, an empty
// matrix stack, too few heights or no tile in view.
bool Terrain_renderer::Prepare_Frame(const Render_context &context, const Tile_span &rows, const bool waterPass) {
  if (context.camera == nullptr || context.camera->Stacks().Combined().Depth() == 0) {
    return false;
  }
  if (!Generate_Vertices(rows, waterPass)) {
    return false;
  }
  Transform_Vertices(context);
  Fog_And_Cloud(context);
  Shade_Vertices();
  if (drawContext.augmentation) {
    Compute_Facing(rows);
  }
  return true;
}

// Cuts the span of a row to the grid: with a width of 64, a start of 60 and a length of 10 give 4
// tiles. Testing the start first keeps width - start from wrapping below zero. False leaves first
// and count untouched.
bool Terrain_renderer::Row_Span(const Tile_span &rows, const uint32_t z, uint32_t &first, uint32_t &count) const {
  if (z >= height || z >= rows.spans.size()) {
    return false;
  }
  const Tile_span_entry &span = rows.spans[z];
  if (span.length == 0 || span.start >= width) {
    return false;
  }
  first = span.start;
  count = std::min(span.length, width - span.start);
  return true;
}

// Appends the points of columns firstX up to but not including endX on grid line z, with
// consecutive numbers. Equal bounds add nothing. A caller whose points do not all follow on from
// one start takes the numbers through the last argument.
void Terrain_renderer::New_Vertices(const uint32_t firstX, const uint32_t endX, const uint32_t z, const bool waterPass,
                                    const std::span<const float> heights, uint32_t *const numbers) {
  Vec3<float> *const place = positions + vertexCount;
  Terrain_landscape::Grid_point *const point = points.data() + vertexCount;
  const float *const row = heights.data() + size_t{z} * (width + 1);
  const float depth = Terrain_landscape::TILE_SIZE * static_cast<float>(z);
  for (uint32_t x = firstX; x < endX; ++x) {
    const uint32_t i = x - firstX;
    const float y = waterPass ? landscape.Water_Level(x, z) : row[x];
    place[i] = {Terrain_landscape::TILE_SIZE * static_cast<float>(x), y, depth};
    point[i] = {x, z};
    if (numbers != nullptr) {
      numbers[i] = vertexCount + i;
    }
  }
  vertexCount += endX - firstX;
}

// Makes the points of each row's far edge in one consecutive block, then its near edge, where
// points of the row before are used again. A tile's far corners thus need only rowFar, while its
// near corners go through nearIndices.
bool Terrain_renderer::Generate_Vertices(const Tile_span &rows, const bool waterPass) {
  vertexCount = 0;
  nearIndices.clear();
  const std::span<const float> heights = landscape.Heights();
  if (heights.size() < size_t{width + 1} * (height + 1)) {
    return false;
  }
  bool previous = false;
  uint32_t previousFirst = 0;
  uint32_t previousCount = 0;
  const uint64_t end = uint64_t{rows.firstRow} + rows.rowCount;
  for (uint64_t row = rows.firstRow; row < end && row < height; ++row) {
    const auto z = static_cast<uint32_t>(row);
    uint32_t first = 0;
    uint32_t count = 0;
    if (!Row_Span(rows, z, first, count)) {
      // The next row then has no far edge directly before it to share.
      previous = false;
      continue;
    }
    // A row of n tiles adds at most 2 (n + 1) points, well inside the
    // capacity of four per grid point.
    rowFar[z] = vertexCount;
    New_Vertices(first, first + count + 1, z + 1, waterPass, heights, nullptr);
    // The near edge shares the points the row before made along its far
    // edge; the rest are made here, in column order.
    rowNear[z] = static_cast<uint32_t>(nearIndices.size());
    nearIndices.resize(nearIndices.size() + count + 1);
    uint32_t *const near = nearIndices.data() + rowNear[z];
    const uint32_t last = first + count;
    uint32_t sharedFirst = last + 1;
    uint32_t sharedEnd = last + 1;
    // If the row before had tiles 3 to 7, its far points are columns 3 to 8. A row of tiles 5 to
    // 10 needs points 5 to 11: it shares 5 to 8, the first being number rowFar[z - 1] + 2, and
    // makes 9 to 11.
    if (previous && first <= previousFirst + previousCount && previousFirst <= last) {
      sharedFirst = std::max(first, previousFirst);
      sharedEnd = std::min(last, previousFirst + previousCount) + 1;
    }
    New_Vertices(first, sharedFirst, z, waterPass, heights, near);
    for (uint32_t x = sharedFirst; x < sharedEnd; ++x) {
      near[x - first] = rowFar[z - 1] + (x - previousFirst);
    }
    if (sharedEnd <= last) {
      New_Vertices(sharedEnd, last + 1, z, waterPass, heights, near + (sharedEnd - first));
    }
    previous = true;
    previousFirst = first;
    previousCount = count;
  }
  counts.vertices = vertexCount;
  return vertexCount > 0;
}

void Terrain_renderer::Transform_Vertices(const Render_context &context) {
  const Viewport_record viewport{context.halfViewportWidth, context.halfViewportHeight, context.viewportLeft,
                                 context.viewportTop};
  const Vector_Kernels &kernels = Get_Vector_Kernels();
  kernels.Transform_Project_Points_Keep(positions, clipVertices, screenVertices,
                                        context.camera->Stacks().Combined().Top(), viewport, vertexCount);
}

void Terrain_renderer::Fog_And_Cloud(const Render_context &context) {
  // Hides the member of the same name: these are positions, not grid numbers.
  const std::span<const Vec3<float>> points{positions, vertexCount};
  if (context.atmosphere != nullptr) {
    const float edge = Terrain_landscape::TILE_SIZE * static_cast<float>(landscape.Edge());
    const float playableWidth = Terrain_landscape::TILE_SIZE * static_cast<float>(width - 2 * landscape.Edge());
    const float playableHeight = Terrain_landscape::TILE_SIZE * static_cast<float>(height - 2 * landscape.Edge());
    const Atmosphere::Bounds bounds{0.0f, 0.0f, playableWidth, playableHeight};
    context.atmosphere->Vertex_Fog({fog.data(), vertexCount}, points, drawContext.eye, bounds, edge);
  } else {
    std::fill_n(fog.begin(), vertexCount, uint8_t{255});
  }
  const Bitmap *const clouds = context.sky != nullptr ? context.sky->Shadow_Map() : nullptr;
  const Vec3<float> direction = context.sky != nullptr ? context.sky->Direction() : Vec3<float>{0.0f, 1.0f, 0.0f};
  // Level light never climbs to the clouds, and a direction.y of 0 would divide by zero below.
  if (clouds == nullptr || direction.y == 0.0f || clouds->Get_Width() == 0 || clouds->Get_Height() == 0) {
    std::fill_n(cloud.begin(), vertexCount, NO_CLOUD);
    return;
  }
  const std::span<const uint8_t> pixels = clouds->Get_Pixels();
  const uint32_t side = clouds->Get_Width();
  // The size of a pixel follows from the buffer: 65536 bytes for 256 x 256 pixels is 1 byte. Only
  // the first byte of a pixel is read.
  const size_t bytesPerPixel = pixels.size() / (size_t{side} * clouds->Get_Height());
  if (bytesPerPixel == 0) {
    std::fill_n(cloud.begin(), vertexCount, NO_CLOUD);
    return;
  }
  const auto s = static_cast<float>(context.time / 64);
  const float span = static_cast<float>(side - 1);
  for (uint32_t i = 0; i < vertexCount; ++i) {
    const Vec3<float> &p = points[i];
    // Walks from the point along the light until it reaches the clouds. From a height of 0 with
    // direction (0.6, 0.8, 0), l is 500 / 0.8 = 625 and x moves by 375; at x = 100 and s = 0 that
    // makes u 0.475, which is column 121 of a map 256 wide.
    const float l = (CLOUD_HEIGHT - p.y) / direction.y;
    const float u = std::fabs(s + p.x + l * direction.x) * CLOUD_SCALE;
    const float v = std::fabs(CLOUD_DRIFT * s + p.z + l * direction.z) * CLOUD_SCALE;
    const auto column = std::min<uint32_t>(static_cast<uint32_t>(Fraction(u) * span), side - 1);
    const auto row = std::min<uint32_t>(static_cast<uint32_t>(Fraction(v) * span), clouds->Get_Height() - 1);
    cloud[i] = pixels[(size_t{row} * side + column) * bytesPerPixel];
  }
}

void Terrain_renderer::Shade_Vertices() {
  landscape.Shade_Vertices({points.data(), vertexCount}, {cloud.data(), vertexCount}, {shade.data(), vertexCount});
}

// Sets bit 0 of a tile's flags when triangle A is turned away from the eye or seen edge-on, and
// bit 1 for triangle B. Corner (x, z) lies on both triangles, so one vector from the eye serves
// both. Level ground with normal (0, 1, 0) lying 10 below the eye gives -10 and leaves both bits
// clear.
void Terrain_renderer::Compute_Facing(const Tile_span &rows) {
  const std::span<const float> heights = landscape.Heights();
  const Vec3<float> &eye = drawContext.eye;
  const uint64_t end = uint64_t{rows.firstRow} + rows.rowCount;
  // One tile round the view too: the augmentation compares each tile with
  // its neighbours.
  const uint32_t firstRow = rows.firstRow > 0 ? rows.firstRow - 1 : 0;
  for (uint64_t row = firstRow; row <= end && row < height; ++row) {
    const auto z = static_cast<uint32_t>(row);
    uint32_t first = 0;
    uint32_t count = 0;
    const bool here = Row_Span(rows, z, first, count);
    uint32_t lo = here ? first : width;
    uint32_t hi = here ? first + count : 0;
    for (const int64_t neighbour : {int64_t{z} - 1, int64_t{z} + 1}) {
      uint32_t f = 0;
      uint32_t c = 0;
      if (neighbour >= 0 && Row_Span(rows, static_cast<uint32_t>(neighbour), f, c)) {
        lo = std::min(lo, f);
        hi = std::max(hi, f + c);
      }
    }
    if (hi <= lo && !here) {
      continue;
    }
    // One more tile on each side: tiles 10 to 14 here and 8 to 11 in a neighbouring row give 7 to
    // 15.
    lo = lo > 0 ? lo - 1 : 0;
    hi = std::min(hi + 1, width);
    for (uint32_t x = lo; x < hi; ++x) {
      const Vec3<float> corner{Terrain_landscape::TILE_SIZE * static_cast<float>(x) - eye.x,
                               heights[size_t{z} * (width + 1) + x] - eye.y,
                               Terrain_landscape::TILE_SIZE * static_cast<float>(z) - eye.z};
      uint8_t flags = 0;
      if (landscape.Normal_A(x, z).Dot(corner) >= 0.0f) flags |= 1;
      if (landscape.Normal_B(x, z).Dot(corner) >= 0.0f) flags |= 2;
      facing[size_t{z} * width + x] = flags;
    }
  }
}

// Marks in rowWanted which tiles of the run are drawn; the later steps of the row read these
// marks. A tile partly under water belongs to both the water and the land pass; only wholly dry or
// wholly submerged tiles are left out for their water.
void Terrain_renderer::Wanted_Tiles(const uint32_t z, const uint32_t first, const uint32_t count,
                                    const bool shadows) {
  uint8_t *const wanted = rowWanted.data();
  if (shadows) {
    const uint32_t edge = landscape.Edge();
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t x = first + i;
      // Shadows stay off the edge tiles: with a width of 80 and an edge of 8, x runs from 8 to 71.
      wanted[i] = landscape.Tile_Has_Static_Shadow(x, z) && x >= edge && z >= edge && x + edge < width &&
                  z + edge < height && landscape.Tile_Seen(x, z);
    }
  } else {
    std::fill_n(wanted, count, uint8_t{1});
  }
  // Land drawn in full detail takes every tile, wet or dry.
  if (!drawContext.waterPass && drawContext.waterDetail != 0) {
    return;
  }
  const std::span<Terrain_landscape::Tile_Water> water{rowWater.data(), count};
  landscape.Row_Water(z, first, water);
  const Terrain_landscape::Tile_Water skipped =
      drawContext.waterPass ? Terrain_landscape::Tile_Water::DRY : Terrain_landscape::Tile_Water::FULL;
  for (uint32_t i = 0; i < count; ++i) {
    wanted[i] = wanted[i] && water[i] != skipped;
  }
}

// Writes the fog and light of a row's drawn points back to the landscape. The fog replaces only
// the alpha byte: fog 0x80 turns 0xFF102030 into 0x80102030.
void Terrain_renderer::Light_Row(const uint32_t z, const uint32_t first, const uint32_t count,
                                 const std::span<uint32_t> colours, const std::span<uint8_t> light) {
  // Held in locals: the byte stores below would otherwise have every member
  // read again after each one.
  const uint8_t *const wanted = rowWanted.data();
  const uint8_t *const fogs = fog.data();
  const uint8_t *const shades = shade.data();
  const uint32_t *const nearVertices = nearIndices.data() + rowNear[z];
  const uint32_t farVertex = rowFar[z];
  const size_t nearPoint = size_t{z} * (width + 1) + first;
  const size_t farPoint = nearPoint + width + 1;
  const size_t points = std::min(colours.size(), light.size());
  uint32_t *const colour = colours.data();
  uint8_t *const lit = light.data();
  // Each run of wanted tiles lights the points along both its edges once.
  uint32_t i = 0;
  while (i < count) {
    if (wanted[i] == 0) {
      ++i;
      continue;
    }
    const void *const gap = std::memchr(wanted + i, 0, count - i);
    const uint32_t j = gap != nullptr ? static_cast<uint32_t>(static_cast<const uint8_t *>(gap) - wanted) : count;
    // Up to and including j, because a run of n tiles has n + 1 points along an edge.
    for (uint32_t k = i; k <= j; ++k) {
      const uint32_t vertices[2] = {nearVertices[k], farVertex + k};
      const size_t at[2] = {nearPoint + k, farPoint + k};
      for (uint32_t e = 0; e < 2; ++e) {
        if (at[e] < points) {
          colour[at[e]] = (colour[at[e]] & 0x00FFFFFFu) | (uint32_t{fogs[vertices[e]]} << 24);
          lit[at[e]] = shades[vertices[e]];
        }
      }
    }
    i = j;
  }
}

// A forced material goes before the water's, and that before the tiles' own. An entry may be null;
// Take_Bucket then gives no bucket and the tile is passed over.
void Terrain_renderer::Row_Materials(const uint32_t z, const uint32_t first, const uint32_t count,
                                     const uint32_t level) {
  const std::span<Cached_material *> out{rowMaterials.data(), count};
  if (drawContext.forcedMaterial != nullptr) {
    std::fill(out.begin(), out.end(), drawContext.forcedMaterial);
  } else if (drawContext.waterPass) {
    std::fill(out.begin(), out.end(), landscape.Water_Material());
  } else {
    landscape.Row_Materials(z, first, level, out);
  }
}

void Terrain_renderer::Add_Rows(const Tile_span &rows, const uint32_t level, const bool shadows) {
  const std::span<uint32_t> colours = landscape.Vertex_Colours();
  const std::span<uint8_t> light = landscape.Light_Bytes();
  const uint64_t end = uint64_t{rows.firstRow} + rows.rowCount;
  for (uint64_t row = rows.firstRow; row < end && row < height; ++row) {
    const auto z = static_cast<uint32_t>(row);
    uint32_t first = 0;
    uint32_t count = 0;
    if (!Row_Span(rows, z, first, count)) {
      continue;
    }
    if (shadows && !landscape.Row_Has_Static_Shadow(z, first, count)) {
      continue;
    }
    Wanted_Tiles(z, first, count, shadows);
    Light_Row(z, first, count, colours, light);
    Row_Materials(z, first, count, level);
    landscape.Row_Needs_Clipping(z, first, {rowClipped.data(), count});
    Add_Row_Tiles(z, first, count, level);
  }
}

// Finds the open bucket of a material and clip state, or opens one, from the free list if it can
// and newly made if not. The buckets member owns them all; the maps and the free list only borrow.
Terrain_renderer::Bucket *Terrain_renderer::Take_Bucket(Cached_material *const material, const bool clipped) {
  if (material == nullptr || material->Material() == nullptr) {
    return nullptr;
  }
  Bucket_map &map = clipped ? clippedBuckets : unclippedBuckets;
  // Neighbouring rows mostly share a material: the last bucket used in
  // each map is kept at hand rather than looked up again.
  Open_bucket &recent = recentBuckets[clipped ? 1 : 0];
  if (recent.material != material) {
    auto where = map.find(material);
    if (where == map.end()) {
      Bucket *bucket = nullptr;
      if (!freeBuckets.empty()) {
        bucket = freeBuckets.back();
        freeBuckets.pop_back();
      } else {
        buckets.push_back(std::make_unique<Bucket>(bucketCapacity));
        bucket = buckets.back().get();
      }
      bucket->clipped = clipped;
      where = map.emplace(material, bucket).first;
    }
    recent = {material, where->second};
  }
  return recent.bucket;
}

// The headroom is room kept for the next tile, because an augmented or cut tile is counted only
// after it is added.
bool Terrain_renderer::Bucket_Ready(const Bucket &bucket) const {
  return bucket.tiles.Full() || bucket.vertices + VERTEX_HEADROOM >= drawContext.vertexLimit ||
         bucket.triangles + TRIANGLE_HEADROOM >= drawContext.triangleLimit;
}

uint32_t Terrain_renderer::Plain_Tiles_Until_Ready(const Bucket &bucket) const {
  // The first count of four-vertex, two-triangle tiles after which the
  // bucket is ready, each limit taken alone.
  const auto until = [](const uint64_t used, const uint64_t headroom, const uint64_t limit, const uint64_t each) {
    // Rounds up: with a limit of 1000, a headroom of 64, 100 used and 4 per tile, 836 are left and
    // 209 tiles make the bucket ready, while 208 do not.
    return used + headroom >= limit ? uint64_t{1} : (limit - headroom - used + each - 1) / each;
  };
  const uint64_t tiles = bucket.tiles.Capacity() - bucket.tiles.Size();
  const uint64_t vertices = until(bucket.vertices, VERTEX_HEADROOM, drawContext.vertexLimit, 4);
  const uint64_t triangles = until(bucket.triangles, TRIANGLE_HEADROOM, drawContext.triangleLimit, 2);
  // At least 1, so that the loop in Add_Row_Tiles advances even when a limit is smaller than its
  // headroom.
  return static_cast<uint32_t>(std::max<uint64_t>(std::min({tiles, vertices, triangles}), 1));
}

// Splits the row into runs of wanted tiles with one material and clip state, so a bucket is looked
// up once per run, and again after it was drawn in the middle of one.
void Terrain_renderer::Add_Row_Tiles(const uint32_t z, const uint32_t first, const uint32_t count,
                                     const uint32_t level) {
  const uint32_t *const nearVertices = nearIndices.data() + rowNear[z];
  const uint32_t farVertex = rowFar[z];
  uint32_t added = 0;
  uint32_t i = 0;
  while (i < count) {
    if (rowWanted[i] == 0) {
      ++i;
      continue;
    }
    // The run of wanted tiles that go to one bucket.
    Cached_material *const material = rowMaterials[i];
    const uint8_t clipped = rowClipped[i];
    uint32_t end = i + 1;
    while (end < count && rowWanted[end] != 0 && rowMaterials[end] == material && rowClipped[end] == clipped) {
      ++end;
    }
    Bucket *bucket = Take_Bucket(material, clipped != 0);
    while (bucket != nullptr && i < end) {
      if (drawContext.clipQuad != nullptr) {
        added += Add_Clipped_Tile(*bucket, first + i, z, nearVertices[i], nearVertices[i + 1], farVertex + i) ? 1 : 0;
        ++i;
        if (Bucket_Ready(*bucket)) {
          Bucket_map &map = clipped != 0 ? clippedBuckets : unclippedBuckets;
          Draw_Bucket(map, map.find(material));
          // Draw_Bucket has closed this bucket, so the rest of the run needs one from Take_Bucket
          // again.
          bucket = i < end ? Take_Bucket(material, clipped != 0) : nullptr;
        }
        continue;
      }
      // Plain tiles go in as many at a time as the bucket takes before it
      // is drawn; an augmented tile's size is known only once it is made.
      const uint32_t take = std::min(end - i, drawContext.augmentation ? 1 : Plain_Tiles_Until_Ready(*bucket));
      // Made in place: a tile made beside and copied in whole would wait
      // for each of its field stores.
      Renderable_terrain_tile *const tiles = bucket->tiles.Push_Slots(take);
      for (uint32_t k = 0; k < take; ++k) {
        Renderable_terrain_tile &tile = tiles[k];
        tile.x = static_cast<uint16_t>(first + i + k);
        tile.z = static_cast<uint16_t>(z);
        // These are vertex numbers. The fourth corner is not stored: far points are consecutive,
        // so it is corner01 + 1, whereas near points may come from different blocks and need a
        // number each.
        tile.corner00 = nearVertices[i + k];
        tile.corner10 = nearVertices[i + k + 1];
        tile.corner01 = farVertex + i + k;
        tile.flags = 0;
      }
      if (drawContext.augmentation) {
        Terrain_tile_augmentation::Augment_Terrain_Tile(tiles[0], drawContext);
        bucket->vertices += tiles[0].Vertex_Count();
        bucket->triangles += tiles[0].Triangle_Count();
      } else {
        bucket->vertices += 4 * take;
        bucket->triangles += 2 * take;
      }
      added += take;
      i += take;
      if (Bucket_Ready(*bucket)) {
        Bucket_map &map = clipped != 0 ? clippedBuckets : unclippedBuckets;
        Draw_Bucket(map, map.find(material));
        bucket = i < end ? Take_Bucket(material, clipped != 0) : nullptr;
      }
    }
    i = end;
  }
  (level == SHADOW_LEVEL ? counts.shadowTiles : counts.tiles) += added;
}

// Cuts the tile's two triangles by the quad in x and z and adds what is left. A tile with nothing
// left takes no slot and gives false. Only the vertex counts of the two pieces are stored, packed
// into the flags.
bool Terrain_renderer::Add_Clipped_Tile(Bucket &bucket, const uint32_t x, const uint32_t z, const uint32_t corner00,
                                        const uint32_t corner10, const uint32_t corner01) {
  const uint32_t numbers[4] = {corner00, corner10, corner01, corner01 + 1};
  std::array<Vec2<float>, 4> ground{};
  for (uint32_t i = 0; i < 4; ++i) {
    ground[i] = {positions[numbers[i]].x, positions[numbers[i]].z};
  }
  const std::array<Tile_quad_clip::Polygon, 2> pieces = Tile_quad_clip::Clip_Tile(ground, *drawContext.clipQuad);
  const uint32_t vertices = Tile_quad_clip::Vertex_Count(pieces);
  Renderable_terrain_tile *const tile = vertices > 0 ? bucket.tiles.Push_Slots(1) : nullptr;
  if (tile == nullptr) {
    return false;
  }
  tile->x = static_cast<uint16_t>(x);
  tile->z = static_cast<uint16_t>(z);
  tile->corner00 = corner00;
  tile->corner10 = corner10;
  tile->corner01 = corner01;
  tile->flags = Renderable_terrain_tile::QUAD_CLIPPED |
                pieces[0].count << Renderable_terrain_tile::CLIP_FIRST_SHIFT |
                pieces[1].count << Renderable_terrain_tile::CLIP_SECOND_SHIFT;
  bucket.vertices += vertices;
  bucket.triangles += Tile_quad_clip::Triangle_Count(pieces);
  return true;
}

// Hands the tiles to the material, empties the bucket for reuse and closes its map entry. A bucket
// whose tiles were all cut away is neither drawn nor counted.
void Terrain_renderer::Draw_Bucket(Bucket_map &map, const Bucket_map::iterator where) {
  Cached_material &key = *where->first;
  Bucket &bucket = *where->second;
  if (bucket.tiles.Size() > 0) {
    key.Material()->Draw_Landscape_Tiles(key, drawContext, bucket.tiles.Entries(), bucket.vertices,
                                         bucket.triangles, bucket.clipped);
    ++counts.buckets;
  }
  bucket.tiles.Clear();
  bucket.vertices = 0;
  bucket.triangles = 0;
  freeBuckets.push_back(&bucket);
  // A remembered entry would otherwise keep leading Take_Bucket to a bucket that is already on the
  // free list.
  for (Open_bucket &recent : recentBuckets) {
    if (recent.bucket == &bucket) {
      recent = {};
    }
  }
  map.erase(where);
}

void Terrain_renderer::Draw_Open_Buckets() {
  for (Bucket_map *map : {&clippedBuckets, &unclippedBuckets}) {
    // Draw_Bucket erases the entry it is given, so the loop takes the first one until none is
    // left.
    while (!map->empty()) {
      Draw_Bucket(*map, map->begin());
    }
  }
}
