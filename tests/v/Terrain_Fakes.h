/*
 * Stands in for a landscape and a driver so that terrain drawing can be tested without a real
 * device. A test fills the landscape's public arrays, hooks and material pointers, and the
 * renderer reads them through the Terrain_landscape interface and writes vertex colours back into
 * the same arrays. On the driver's side, each material made by Tile_recording_driver appends the
 * tile buckets it is given to the driver's own list, where the test reads them in the order of
 * drawing.
 */
#pragma once

#include "Recording_Rasteriser_driver.h"

#include "v/Rasteriser/DirectX_8/Driver_landscape_data.h"
#include "v/Rasteriser/DirectX_8/Material_description.h"
#include "v/Rasteriser/DirectX_8/Terrain_landscape.h"
#include "v/Rasteriser/DirectX_8/Terrain_renderer.h"

#include <functional>
#include <vector>

// A landscape of w x h tiles over a height field, whose per-tile answers the
// test shapes.
class Fake_landscape : public Terrain_landscape {
 public:
  // Heights, colours, water and light have one entry per grid point, (w + 1) x (h + 1), while
  // codes and normals have one per tile, w x h. A 4 x 2 landscape thus has 15 points and 8 tiles.
  // Colours start with a zero top byte, so a test can see which points were given fog.
  Fake_landscape(const uint32_t w, const uint32_t h, const uint32_t e = 0)
      : w(w), h(h), e(e), heights(size_t{w + 1} * (h + 1), 0.0f), colours(heights.size(), 0x00FFFFFFu),
        water(heights.size(), 0x000000FFu), light(heights.size(), 255), codes(size_t{w} * h, 0),
        normalsA(codes.size(), {0.0f, 1.0f, 0.0f}), normalsB(codes.size(), {0.0f, 1.0f, 0.0f}) {}

  uint32_t Width() const override { return w; }
  uint32_t Height() const override { return h; }
  uint32_t Edge() const override { return e; }
  std::span<const float> Heights() const override { return heights; }
  std::span<uint32_t> Vertex_Colours() override { return colours; }
  std::span<const uint32_t> Water_Colours() const override { return water; }
  std::span<uint8_t> Light_Bytes() override { return light; }
  std::span<const uint8_t> Tile_Codes() const override { return codes; }
  // The result is a reference, so the table must outlive the call; it is static and shared by all
  // tile codes.
  const Corner_Coordinates &Tile_Texture_Coordinates(uint8_t) const override {
    static const Corner_Coordinates table{{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}}};
    return table;
  }
  const Vec3<float> &Normal_A(uint32_t x, uint32_t z) const override { return normalsA[size_t{z} * w + x]; }
  const Vec3<float> &Normal_B(uint32_t x, uint32_t z) const override { return normalsB[size_t{z} * w + x]; }
  Vec3<float> Vertex_Normal(int64_t, int64_t) const override { return {0.0f, 1.0f, 0.0f}; }
  Vec3<float> Get_Light_Direction(const Vec3<float> &) const override { return {0.0f, 1.0f, 0.0f}; }
  // Without a hook the whole landscape is dry.
  Tile_Water Water_Of_Tile(uint32_t x, uint32_t z) const override {
    return waterOf ? waterOf(x, z) : Tile_Water::DRY;
  }
  float Water_Level(uint32_t, uint32_t) const override { return 1.0f; }
  void Under_Water_Colours(uint32_t, uint32_t, std::array<Colour, 4> &, std::array<Colour, 4> &) const override {}
  uint8_t Shade_Vertex(uint32_t, uint32_t, uint8_t base) const override { return base; }
  bool Tile_Seen(uint32_t, uint32_t) const override { return true; }
  // Without a hook every tile asks for clipping, so a plain landscape gives no split between
  // clipped and unclipped buckets.
  bool Tile_Needs_Clipping(uint32_t x, uint32_t z) const override { return clippingOf ? clippingOf(x, z) : true; }
  // True for each tile, the border included, so a missing shadow tile is the renderer's choice and
  // not the landscape's.
  bool Tile_Has_Static_Shadow(uint32_t, uint32_t) const override { return true; }
  Cached_material *Tile_Material(uint32_t, uint32_t, uint32_t level) const override {
    // Level 2 is the shadow level; any other level gets the ground material.
    return level == 2 ? shadowMaterial : groundMaterial;
  }
  Cached_material *Water_Material() const override { return waterMaterial; }
  uint32_t Shadow_Mask_Side() const override { return maskSide; }
  Driver_landscape_data *Landscape_Data() const override { return data; }
  void Request_Lighting_Refresh() override { ++lightingRefreshes; }
  void Request_Rebuild() override { ++rebuilds; }
  void Reload_Terrain_Textures() override { ++reloads; }
  void Release_Driver_Data() override { driverEvents.push_back(nullptr); }
  void Rebuild_Driver_Data(Rasteriser_driver &driver) override { driverEvents.push_back(&driver); }

  // Points are stored row by row with a stride of w + 1, one more than the stride of the tile
  // arrays.
  float &Height_At(uint32_t x, uint32_t z) { return heights[size_t{z} * (w + 1) + x]; }

  uint32_t w, h, e;
  // Members are initialised in the order of declaration. The colours, water and light take their
  // size from heights, and the normals from codes, so heights and codes must stay ahead of them.
  std::vector<float> heights;
  std::vector<uint32_t> colours;
  std::vector<uint32_t> water;
  std::vector<uint8_t> light;
  std::vector<uint8_t> codes;
  std::vector<Vec3<float>> normalsA;
  std::vector<Vec3<float>> normalsB;
  std::function<Tile_Water(uint32_t, uint32_t)> waterOf;
  std::function<bool(uint32_t, uint32_t)> clippingOf;
  Cached_material *groundMaterial = nullptr;
  Cached_material *shadowMaterial = nullptr;
  Cached_material *waterMaterial = nullptr;
  Driver_landscape_data *data = nullptr;
  uint32_t maskSide = 4;
  int lightingRefreshes = 0;
  int rebuilds = 0;
  int reloads = 0;
  // Release_Driver_Data as null, then each driver the data was made again on.
  std::vector<Rasteriser_driver *> driverEvents;
};

// One bucket as a tile renderer received it.
struct Drawn_bucket {
  const Rasteriser_material *material;
  std::vector<Renderable_terrain_tile> tiles;
  uint32_t vertices;
  uint32_t triangles;
  bool clipped;
  bool waterPass;
};

// A material that keeps the buckets given to it; each is its own state, so
// the cache never merges two of them.
class Tile_recording_material : public Rasteriser_material {
 public:
  explicit Tile_recording_material(std::vector<Drawn_bucket> &log) : log(log) {}
  bool Same_State(const Rasteriser_material &other) const override { return &other == this; }
  void Draw_Landscape_Tiles(Cached_material &, const Terrain_draw_context &context,
                            std::span<const Renderable_terrain_tile> tiles, uint32_t vertexCount,
                            uint32_t triangleCount, bool clipped) override {
    // The tiles are copied out of the span, so the record does not depend on the renderer's
    // storage after the call.
    log.push_back({this, {tiles.begin(), tiles.end()}, vertexCount, triangleCount, clipped, context.waterPass});
  }
  void Release_Textures(Texture_cache &) override {}

 private:
  // Refers to the driver's list, so that driver must still exist whenever the material draws.
  std::vector<Drawn_bucket> &log;
};

// A recording driver whose materials record the tile buckets.
class Tile_recording_driver : public Recording_Rasteriser_driver {
 public:
  using Recording_Rasteriser_driver::Recording_Rasteriser_driver;
  Rasteriser_material *create_material(const Material_description &) override {
    // The description is ignored, and the caller receives a newly allocated material that writes
    // to this driver's buckets.
    return new Tile_recording_material(buckets);
  }
  void flush() override { ++flushes; }
  std::vector<Drawn_bucket> buckets;
  int flushes = 0;
};
