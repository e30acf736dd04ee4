#pragma once

#include "core/Vec3.h"
#include "v/Rasteriser/DirectX_8/Colour.h"

#include <array>
#include <cstdint>
#include <span>

class Cached_material;
class Driver_landscape_data;
class Rasteriser_driver;

// What the rasteriser reads and writes of the landscape it draws. The
// terrain's landscape implements it; the engine cannot see the terrain
// subsystem itself.
//
// Grid coordinates throughout: W x H tiles including an edge of E tiles on
// every side, (W + 1) x (H + 1) points, point (x, z) at grid-local
// (5x, height, 5z). Tile (x, z) is split along its diagonal (x, z) to
// (x + 1, z + 1) into triangle A = (x, z), (x + 1, z), (x + 1, z + 1) and
// triangle B = (x, z), (x, z + 1), (x + 1, z + 1). Callers keep points and
// tiles inside the grid.
class Terrain_landscape {
 public:
  // Texture coordinates (u, v) of a tile's corners (x, z), (x + 1, z),
  // (x, z + 1), (x + 1, z + 1).
  using Corner_Coordinates = std::array<std::array<float, 2>, 4>;

  // How much of a tile lies under a lake.
  enum class Tile_Water : uint8_t { DRY, PARTLY, FULL };

  static constexpr float TILE_SIZE = 5.0f;

  struct Grid_point {
    uint32_t x;
    uint32_t z;
  };

  virtual ~Terrain_landscape() = default;

  virtual uint32_t Width() const = 0;
  virtual uint32_t Height() const = 0;
  virtual uint32_t Edge() const = 0;

  // Per point, row after row.
  virtual std::span<const float> Heights() const = 0;
  // The terrain renderer puts each drawn corner's distance fog (255 clear) in
  // the alpha byte; red, green and blue are the point's lit colour.
  virtual std::span<uint32_t> Vertex_Colours() = 0;
  virtual std::span<const uint32_t> Water_Colours() const = 0;
  // The light of each point (255 full), rewritten for the drawn corners
  // every frame from the cloud shadow and the fog of war.
  virtual std::span<uint8_t> Light_Bytes() = 0;
  // Per tile, row after row: the code of the tile's texture placement.
  virtual std::span<const uint8_t> Tile_Codes() const = 0;
  virtual const Corner_Coordinates &Tile_Texture_Coordinates(uint8_t code) const = 0;
  // Plane normals of triangles A and B of a tile.
  virtual const Vec3<float> &Normal_A(uint32_t x, uint32_t z) const = 0;
  virtual const Vec3<float> &Normal_B(uint32_t x, uint32_t z) const = 0;
  // Normalised sum of the normals meeting at a point.
  virtual Vec3<float> Vertex_Normal(int64_t x, int64_t z) const = 0;
  // The sun as it lights ground of that normal.
  virtual Vec3<float> Get_Light_Direction(const Vec3<float> &normal) const = 0;

  virtual Tile_Water Water_Of_Tile(uint32_t x, uint32_t z) const = 0;
  // The surface height of the lake at a point; 0 where there is none.
  virtual float Water_Level(uint32_t x, uint32_t z) const = 0;
  // The under-water renderer's diffuse and specular colours of a tile's
  // corners, in the corner order of Corner_Coordinates.
  virtual void Under_Water_Colours(uint32_t x, uint32_t z, std::array<Colour, 4> &diffuse,
                                   std::array<Colour, 4> &specular) const = 0;

  // Fog of war: the light of a point whose unfogged light is base, and
  // whether any viewer sees a tile.
  virtual uint8_t Shade_Vertex(uint32_t x, uint32_t z, uint8_t base) const = 0;
  virtual bool Tile_Seen(uint32_t x, uint32_t z) const = 0;

  // False when the tile lies in a part of the grid wholly inside this
  // frame's view, so its triangles need no clipping.
  virtual bool Tile_Needs_Clipping(uint32_t x, uint32_t z) const = 0;
  virtual bool Tile_Has_Static_Shadow(uint32_t x, uint32_t z) const = 0;

  // Level 0 and 1: the tile's terrain material; level 2: the lighting page
  // that holds the tile. Null when there is none.
  virtual Cached_material *Tile_Material(uint32_t x, uint32_t z, uint32_t level) const = 0;
  virtual Cached_material *Water_Material() const = 0;

  // Row forms of the questions above, asked by the terrain renderer once per
  // drawn row rather than once per tile or point: the answers for the tiles
  // [first, first + out.size()) of row z, and the shades of points (out as
  // long as points and base). The defaults ask tile by tile; a landscape
  // answers from its own tables.
  virtual void Row_Water(uint32_t z, uint32_t first, std::span<Tile_Water> out) const;
  virtual void Row_Needs_Clipping(uint32_t z, uint32_t first, std::span<uint8_t> out) const;
  virtual void Row_Materials(uint32_t z, uint32_t first, uint32_t level, std::span<Cached_material *> out) const;
  // False when no tile of the run carries a static shadow.
  virtual bool Row_Has_Static_Shadow(uint32_t z, uint32_t first, uint32_t count) const;
  virtual void Shade_Vertices(std::span<const Grid_point> points, std::span<const uint8_t> base,
                              std::span<uint8_t> out) const;

  // Side in texels of one tile's shadow mask.
  virtual uint32_t Shadow_Mask_Side() const = 0;
  // The rasteriser's data of this landscape; null while none was made.
  virtual Driver_landscape_data *Landscape_Data() const = 0;
  // A lighting page lost its pixels: the landscape rebuilds its static
  // shadows before it next draws and uploads them tile by tile.
  virtual void Request_Lighting_Refresh() = 0;
  // New graphics settings: the landscape rebuilds what depends on the
  // device and loads its terrain textures again.
  virtual void Request_Rebuild() = 0;
  virtual void Reload_Terrain_Textures() = 0;
  // The driver that made the landscape's data is about to go: the data, and
  // whatever it made on that driver's device, goes first.
  virtual void Release_Driver_Data() = 0;
  // Another driver took the display: the landscape makes its data again on
  // it (borrowed; the driver outlives that data) and rebuilds before it next
  // draws.
  virtual void Rebuild_Driver_Data(Rasteriser_driver &driver) = 0;

  // Added to world x and z to reach grid-local coordinates.
  float Grid_Offset() const { return TILE_SIZE * static_cast<float>(Edge()); }
};
