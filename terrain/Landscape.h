#pragma once

#include "clientserver/Map_Play_Area.h"
#include "core/Vec3.h"
#include "terrain/Lake_Map.h"
#include "v/Rasteriser/DirectX_8/Driver_landscape_data.h"
#include "v/Rasteriser/DirectX_8/Terrain_landscape.h"
#include "v/Structures/Ground_heights.h"
#include "v/Structures/Scene_manager_landscape.h"
#include "terrain/Terrain_texture_set.h"
#include "terrain/Visibility_grid.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class Camera;
class Engine_Load_Progress_Callback;
class Landscape_block_bounds;
class Landscape_instance;
struct Frustum;
struct Tile_span;
class Engine_options;
class Rasteriser_driver;

// The one terrain of a running game, shared by the server and client sides
// of a process. The grid is width x height tiles of 5 x 5 world units with an
// edge of tiles outside the play area on every side; world coordinates start
// at the play area's corner, grid-local ones at the grid's (world + 5 edge).
// Each tile is split from corner (x, z) to (x + 1, z + 1) into triangle A
// (x, z), (x + 1, z), (x + 1, z + 1) and triangle B (x, z), (x, z + 1),
// (x + 1, z + 1).
class Landscape : public Scene_manager_landscape, public Terrain_landscape, public Ground_heights, public Map_Play_Area {
 public:
  // An axis-aligned area in world x and z; minimum inclusive, maximum exclusive.
  using Box = Map_Play_Area::Box;

  struct Tile_Coord {
    int16_t x;
    int16_t z;
  };

  struct Build_Input {
    // (width + 1) x (height + 1) heights, row by row.
    std::vector<float> heights;
    uint32_t gridWidth = 0;
    uint32_t gridHeight = 0;
    Vec3<float> sunVector = {0.0f, 1.0f, 1.0f};
    // Red in bits 16-23, green 8-15, blue 0-7.
    uint32_t sunColour = 0xFFFFFF;
    uint32_t edge = 0;
    // Hears of the rasteriser's work on its landscape data; may be null.
    Engine_Load_Progress_Callback *progress = nullptr;
  };

  // Without engine options (a server of its own, tools, tests) the options'
  // defaults hold: fog of war on at shade 100, lakes on, no static shadows;
  // without a rasteriser nothing draws it.
  Landscape();
  // Both borrowed; they outlive the landscape. The options are read when
  // they are needed: fog of war when built, lakes at each pick.
  explicit Landscape(const Engine_options &options, Rasteriser_driver *rasteriser = nullptr);
  ~Landscape() override;
  Landscape(const Landscape &) = delete;
  Landscape &operator=(const Landscape &) = delete;

  // The landscape of the running game; null while none is loaded. It is
  // also the network layer's play area.
  static Landscape *Current();
  static void Set_Current(Landscape *landscape);

  // Takes the grid's shape from the scenario and sets the areas from it.
  void Set_Grid_Size(uint32_t width, uint32_t height, uint32_t edge);
  // Heights, normals and lighting of a new terrain; its lake map starts
  // empty. False, with the landscape empty, for a grid below 2 x 2 points or
  // a height list of another size.
  bool Build(const Build_Input &input);
  // Back to the empty state.
  void Free();
  bool Is_Built() const { return built; }

  uint32_t Width() const override { return width; }
  uint32_t Height() const override { return height; }
  uint32_t Edge() const override { return edge; }
  // (0, 0) to (5 (W - 2E), 5 (H - 2E)): the ground the game is played on.
  const Box &Play_Area() const override { return playArea; }
  // (-5E, -5E) to (5 (W - E), 5 (H - E)).
  const Box &Whole_Area() const { return wholeArea; }
  float Highest() const { return highest; }
  float Lowest() const { return lowest; }

  // The corners' texture coordinates of one attribute byte: bits 0-1 u cell,
  // 2-3 v cell, 4 v mirror, 5 u mirror, 6-7 quarter turns.
  static const Corner_Coordinates &Texture_Coordinates(uint8_t attributes);

  // Grid points and tiles are grid coordinates; the callers keep them inside.
  float Point_Height(uint32_t x, uint32_t z) const { return heights[Point_Index(x, z)]; }
  uint32_t Vertex_Colour(uint32_t x, uint32_t z) const { return vertexColours[Point_Index(x, z)]; }
  uint32_t Water_Colour(uint32_t x, uint32_t z) const { return waterColours[Point_Index(x, z)]; }
  void Set_Water_Colour(uint32_t x, uint32_t z, uint32_t colour) { waterColours[Point_Index(x, z)] = colour; }
  const Vec3<float> &Normal_A(uint32_t x, uint32_t z) const override { return normals[Tile_Index(x, z) * 2]; }
  const Vec3<float> &Normal_B(uint32_t x, uint32_t z) const override { return normals[Tile_Index(x, z) * 2 + 1]; }
  uint8_t Tile_Material(uint32_t x, uint32_t z) const { return materials[Tile_Index(x, z)]; }
  uint8_t Tile_Attributes(uint32_t x, uint32_t z) const { return attributes[Tile_Index(x, z)]; }
  // A grid point's fog-of-war shade, written by the terrain renderer as it
  // draws the point.
  uint8_t Fog_Shade(uint32_t x, uint32_t z) const { return fogShades[Point_Index(x, z)]; }
  void Set_Fog_Shade(uint32_t x, uint32_t z, uint8_t shade) { fogShades[Point_Index(x, z)] = shade; }

  // Makes the materials the tiles are drawn with, for this landscape's
  // rasteriser data (with the lighting pages when static shadows are on);
  // with a packed table, tile textures set afterwards are translated to its
  // pages. Only on a built landscape.
  void Make_Texture_Set(Terrain_texture_set::Setup setup);
  const Terrain_texture_set *Texture_Set() const { return textureSet.get(); }
  // Frees the terrain and water materials and loads them again (the device
  // was reset); the lighting pages stay.
  void Reload_Terrain_Textures() override;
  // The rasteriser rebuilds the light of every tile before the landscape is
  // next drawn (its device was restored).
  void Request_Lighting_Refresh() override { lightingRefresh = true; }
  bool Lighting_Refresh_Requested() const { return lightingRefresh; }
  // When a refresh was requested, has the rasteriser relight every tile.
  // With a texture set the lighting pages follow the static-shadow option:
  // loaded when missing, with the static shadows of the renderables standing
  // on the landscape cast again onto the new pages, or released when the
  // option is off.
  void Refresh_Tile_Lighting();
  // The rasteriser's data of this landscape; null until built.
  Driver_landscape_data *Landscape_Data() const override { return landscapeData.get(); }
  // New graphics settings were applied; cleared by whoever rebuilds. The
  // lighting is refreshed too, so that the pages follow the static-shadow
  // option.
  void Request_Rebuild() override {
    rebuildRequested = true;
    lightingRefresh = true;
  }
  void Release_Driver_Data() override;
  void Rebuild_Driver_Data(Rasteriser_driver &driver) override;
  bool Rebuild_Requested() const { return rebuildRequested; }
  void Clear_Rebuild_Request() { rebuildRequested = false; }

  // What the rasteriser reads and writes of the grid.
  std::span<const float> Heights() const override { return heights; }
  std::span<uint32_t> Vertex_Colours() override { return vertexColours; }
  std::span<const uint32_t> Water_Colours() const override { return waterColours; }
  std::span<uint8_t> Light_Bytes() override { return fogShades; }
  std::span<const uint8_t> Tile_Codes() const override { return attributes; }
  const Corner_Coordinates &Tile_Texture_Coordinates(uint8_t code) const override {
    return Texture_Coordinates(code);
  }
  Tile_Water Water_Of_Tile(uint32_t x, uint32_t z) const override;
  float Water_Level(uint32_t x, uint32_t z) const override;
  void Under_Water_Colours(uint32_t x, uint32_t z, std::array<Colour, 4> &diffuse,
                           std::array<Colour, 4> &specular) const override;
  uint8_t Shade_Vertex(uint32_t x, uint32_t z, uint8_t base) const override;
  bool Tile_Seen(uint32_t x, uint32_t z) const override;
  bool Tile_Needs_Clipping(uint32_t x, uint32_t z) const override;
  bool Tile_Has_Static_Shadow(uint32_t x, uint32_t z) const override;
  Cached_material *Tile_Material(uint32_t x, uint32_t z, uint32_t level) const override;
  Cached_material *Water_Material() const override;
  uint32_t Shadow_Mask_Side() const override;
  void Row_Water(uint32_t z, uint32_t first, std::span<Tile_Water> out) const override;
  void Row_Needs_Clipping(uint32_t z, uint32_t first, std::span<uint8_t> out) const override;
  void Row_Materials(uint32_t z, uint32_t first, uint32_t level, std::span<Cached_material *> out) const override;
  bool Row_Has_Static_Shadow(uint32_t z, uint32_t first, uint32_t count) const override;
  void Shade_Vertices(std::span<const Grid_point> points, std::span<const uint8_t> base,
                      std::span<uint8_t> out) const override;

  // Grid tile; ignored off the grid. rotation is taken in quarter turns, 0 to 3.
  void Set_Tile_Texture(int64_t x, int64_t z, uint8_t material, uint8_t uCell, uint8_t vCell, bool mirrorV,
                        bool mirrorU, int32_t rotation);
  // Levels playable tiles (buildings' ground): their corners go to height,
  // their normals and their neighbours' are made again and their corners
  // relit. The highest height may rise; the lowest stays. Tiles off the
  // play area are skipped.
  void Set_Tile_Heights(std::span<const Tile_Coord> tiles, float level);
  // Lowest and highest corner of a playable tile; false off the play area.
  bool Tile_Height_Range(int32_t x, int32_t z, float &lowest, float &highest) const;
  // A playable tile's corners (x, z), (x + 1, z), (x, z + 1), (x + 1, z + 1)
  // in grid-local coordinates; false off the play area.
  bool Tile_Corners(int32_t x, int32_t z, std::array<Vec3<float>, 4> &corners) const;

  // Sum of the six triangle normals meeting at a grid point, normalised; a
  // tile off the grid counts straight up.
  Vec3<float> Vertex_Normal(int64_t x, int64_t z) const override;
  // The sun turned towards the normal until at most 70 degrees from it, so
  // that no slope is left wholly unlit.
  Vec3<float> Get_Light_Direction(const Vec3<float> &normal) const override;

  // Tile of a world point in the play area; false outside it.
  bool Get_Tile_Coordinates(const Vec3<float> &point, int32_t &column, int32_t &row) const;
  bool Get_Tile_Coordinates_Pair(float x, float z, int32_t &column, int32_t &row) const;
  bool Get_Tile_Coordinates_Short(const Vec3<float> &point, int16_t &column, int16_t &row) const;
  // Tile of a world point anywhere on the landscape, from -E upwards.
  bool Get_Grid_Coordinates(float x, float z, int32_t &column, int32_t &row) const;

  // What models standing on the ground read: the play area, heights
  // without lakes, playable tiles and corners, and whether the player sees
  // a tile.
  bool Contains(float x, float z) const override;
  float Height_At(float x, float z) const override { return Height_At(false, x, z); }
  bool Tile_At(float x, float z, uint16_t &column, uint16_t &row) const override;
  float Vertex_Height(uint32_t column, uint32_t row) const override;
  Vec2<float> Grid_Offset() const override { return {edgeOffset, edgeOffset}; }
  bool Explored(int32_t gridColumn, int32_t gridRow) const override;
  // With static shadows on, darken or lighten the light masks of the tiles
  // under the mesh's shadow at the matrix (grid-local), against the ground
  // as it was built, so that ground levelled later leaves shadows where
  // they fell. A shadow is taken off with the matrix it was added with.
  void Add_Object_Shadow(const Mesh &mesh, const Matrix3x4_template<float> &matrix) override;
  void Remove_Object_Shadow(const Mesh &mesh, const Matrix3x4_template<float> &matrix) override;

  // Drawing. The rows of grid tiles that the frustum (world space) may see;
  // an empty list when it sees none.
  void Visible_Tile_Spans(const Frustum &frustum, Tile_span &spans) const;
  // The rows of grid tiles that a ground quadrilateral (grid-local x and z)
  // covers, clipped to the grid; false when it covers none.
  bool Quad_Tile_Spans(const std::array<Vec2<float>, 4> &quad, Tile_span &spans) const;
  // Null until built.
  const Landscape_block_bounds *Block_Bounds() const { return blockBounds.get(); }
  Landscape_block_bounds *Block_Bounds() { return blockBounds.get(); }
  // The lakes or the ground under them changed: the blocks' heights follow.
  void Lakes_Changed();
  // The node that draws the landscape in a scene; it names itself here
  // while it lives.
  std::unique_ptr<Ground_scene_node> Make_Scene_Node() override;
  bool Play_Bounds(float (&box)[4]) const override;
  Landscape_instance *Instance() const { return instance; }
  void Set_Instance(Landscape_instance *node) { instance = node; }
  Rasteriser_driver *Rasteriser() const { return rasteriser; }
  const Engine_options *Options() const { return options; }

  // Ground height at grid-local (gx, gz); 0 off the grid.
  float Height_Local(float gx, float gz) const;
  // Ground height at a world point; with water, the higher of it and a lake
  // surface there.
  float Height_At(bool water, float x, float z) const override;
  // Height of grid point (x + E, z + E) of a playable corner; 0 off the grid.
  float Corner_Height(int32_t x, int32_t z) const;

  // First point where origin + t direction, t in [0, 1], meets the play
  // area's terrain (lake surfaces included). Every tile tested is appended
  // to tiles when given, also on a miss.
  bool Ray_Pick(const Vec3<float> &origin, const Vec3<float> &direction, Vec3<float> &hit,
                std::vector<Tile_Coord> *tiles = nullptr) const;
  // The terrain under a screen point (-1 to 1 each way, y up) seen through
  // the camera, whose viewport is aspect (height over width). The hit lies
  // on the ground even where a lake's surface stopped the ray.
  bool Ray_Pick_Through_Camera(float screenX, float screenY, const Camera &camera, float aspect,
                               Vec3<float> &hit) const override;

  // Null until built.
  Visibility_grid *Visibility() { return visibility.get(); }
  const Visibility_grid *Visibility() const { return visibility.get(); }
  // The whole map becomes seen.
  void Reveal_All();

  Lake_Map &Lakes() { return lakeMap; }
  const Lake_Map &Lakes() const { return lakeMap; }

  // The options read by the landscape; the options' defaults without them.
  bool Fog_Of_War_Enabled() const;
  uint8_t Fog_Of_War_Intensity() const;
  bool Lakes_Enabled() const;
  bool Static_Shadows_Enabled() const;

 private:
  size_t Point_Index(uint32_t x, uint32_t z) const { return size_t{x} + size_t{z} * (width + 1); }
  size_t Tile_Index(uint32_t x, uint32_t z) const { return size_t{x} + size_t{z} * width; }
  void Compute_Tile_Normals(uint32_t x, uint32_t z);
  void Light_Point(uint32_t x, uint32_t z);
  // The grid tile of a playable tile; false off the play area.
  bool Playable_To_Grid(int64_t x, int64_t z, uint32_t &gx, uint32_t &gz) const;
  // The grid tiles under the current shadow triangles, clipped to the play
  // area: columns [x0, x1] and rows [z0, z1]; false when there are none.
  bool Shadow_Tiles(uint32_t &x0, uint32_t &x1, uint32_t &z0, uint32_t &z1) const;
  // Draws into the rasteriser's working mask the texels of the tile that the
  // shadow triangles cover from the sun; false when none is.
  bool Sample_Shadow(uint32_t x, uint32_t z);
  void Cast_Shadow(const Mesh &mesh, const Matrix3x4_template<float> &matrix, bool add);
  // Fresh lighting pages hold no shadow: every renderable hanging under the
  // landscape's scene node that throws a static shadow casts it again.
  void Reproject_Static_Shadows();
  bool Pick_Tile(int32_t column, int32_t row, const Vec3<float> &origin, const Vec3<float> &direction,
                 Vec3<float> &hit, std::vector<Tile_Coord> *tiles) const;
  bool Walk_Tiles(float startX, float startZ, float endX, float endZ, const Vec3<float> &origin,
                  const Vec3<float> &direction, Vec3<float> &hit, std::vector<Tile_Coord> *tiles) const;

  const Engine_options *options = nullptr;
  Rasteriser_driver *rasteriser = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t edge = 0;
  float edgeOffset = 0.0f;
  Box playArea;
  Box wholeArea;
  float highest = 0.0f;
  float lowest = 0.0f;
  Vec3<float> sunVector = {0.0f, 0.0f, 0.0f};
  uint32_t sunColour = 0;
  std::vector<float> heights;
  // Two per tile: A, then B.
  std::vector<Vec3<float>> normals;
  std::vector<uint32_t> vertexColours;
  std::vector<uint32_t> waterColours;
  std::vector<uint8_t> attributes;
  std::vector<uint8_t> materials;
  std::vector<uint8_t> fogShades;
  Lake_Map lakeMap;
  std::unique_ptr<Visibility_grid> visibility;
  std::unique_ptr<Driver_landscape_data> landscapeData;
  std::unique_ptr<Terrain_texture_set> textureSet;
  // The ground as built, which static shadows are cast on.
  std::vector<float> untouchedHeights;
  std::vector<Vec3<float>> untouchedNormals;
  std::vector<uint8_t> shadowFlags;
  std::vector<std::array<Vec3<float>, 3>> shadowOutline;
  std::unique_ptr<Landscape_block_bounds> blockBounds;
  Landscape_instance *instance = nullptr;
  bool lightingRefresh = false;
  bool rebuildRequested = false;
  bool built = false;
};
