/*
 * Draws small fake landscapes through DirectX_8::Terrain_renderer and checks the result from three
 * sides: the buckets recorded by the driver, the renderer's own counts and the fog left in the
 * landscape's vertex colours. The fixture installs the recording driver in a display and sets up
 * the camera and context; each test then shapes a landscape, gives it materials through Renderer
 * and draws a span of tiles. Whole landscapes go through Draw_Landscape, while tile lists with a
 * forced material go through Begin, Draw_Tiles and End. The driver and its bucket list live for a
 * whole test, so tests that loop over cases and read the buckets clear the list before each draw.
 */
#include "Engine_Fixture.h"
#include "Terrain_Fakes.h"

#include "v/Rasteriser/DirectX_8/DirectX_8_Terrain_renderer.h"
#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Render_context.h"

#include <array>
#include <memory>

namespace terrain_renderer_test {

namespace {

class Terrain_renderer_Test : public Engine_Fixture {
 protected:
  void SetUp() override {
    // Only the test of the shadow pass wants it.
    options.enable_static_shadows = 0;
    display = Make_Display();
    auto made = std::make_unique<Tile_recording_driver>(display.get(), options, true, 640, 480);
    // Install_Driver takes over the ownership, so the plain pointer is saved before the move; it
    // is valid as long as the display keeps this driver.
    driver = made.get();
    display->Install_Driver(std::move(made));
    // The camera has to be current and stepped before the projection is taken from it.
    driver->Set_Current_Camera(&camera);
    camera.Frame_Step(0);
    driver->Update_Camera_Projection();
    context.camera = &camera;
    context.driver = driver;
    // Half of the 640 x 480 the driver was made with.
    context.halfViewportWidth = 320.0f;
    context.halfViewportHeight = 240.0f;
  }
  void TearDown() override {
    // Members are destroyed in reverse order, the camera before the display that owns the driver.
    // Without this the driver would hold a pointer to a dead camera for a while.
    driver->Set_Current_Camera(nullptr);
    for (Cached_material *&material : materials) {
      // Every material taken from the cache in Material is given back here, while the display and
      // its cache still exist.
      display->Materials().Release(material);
    }
  }

  Cached_material *Material() {
    Material_description description;
    // Equal descriptions still give separate materials, since a recording material has the same
    // state only as itself. Tests rely on this to tell ground, shadow and water buckets apart by
    // pointer.
    materials.push_back(display->Materials().Get(description));
    return materials.back();
  }

  // The renderer of a landscape whose ground, shadow and water each have a
  // material of their own.
  std::unique_ptr<DirectX_8::Terrain_renderer> Renderer(Fake_landscape &landscape) {
    landscape.groundMaterial = Material();
    landscape.shadowMaterial = Material();
    landscape.waterMaterial = Material();
    // The renderer works on the caller's landscape, so tests declare the landscape first and it is
    // destroyed last.
    return std::make_unique<DirectX_8::Terrain_renderer>(*driver, landscape);
  }

  // count tiles from column 0 in each of the rows.
  static Tile_span Rows(const uint32_t firstRow, const uint32_t rowCount, const uint32_t count,
                        const uint32_t first = 0) {
    Tile_span rows;
    rows.firstRow = firstRow;
    rows.rowCount = rowCount;
    // Spans are indexed by the absolute row, so the rows ahead of firstRow need empty entries too.
    // Rows(3, 3, 10, 2) makes six spans, of which 3 to 5 hold first column 2 and count 10.
    rows.spans.assign(firstRow + rowCount, {});
    for (uint32_t z = firstRow; z < firstRow + rowCount; ++z) {
      rows.spans[z] = {first, count};
    }
    return rows;
  }

  std::vector<size_t> Bucket_Sizes() const {
    std::vector<size_t> sizes;
    for (const Drawn_bucket &bucket : driver->buckets) {
      sizes.push_back(bucket.tiles.size());
    }
    return sizes;
  }

  std::unique_ptr<Display_system> display;
  Tile_recording_driver *driver = nullptr;
  Camera camera{options};
  Render_context context;
  std::vector<Cached_material *> materials;
};

}  // namespace

TEST_F(Terrain_renderer_Test, A_Row_Makes_Both_Edges_And_The_Next_Row_Only_Its_Far_Edge) {
  struct Case {
    uint32_t tiles, rows, vertices;
  };
  // A block of tiles needs (tiles + 1) x (rows + 1) points when the edge between two rows is made
  // once: 5 tiles in 2 rows give 6 x 3 = 18, where making both edges for each row would give 24.
  for (const Case c : {Case{1, 1, 4}, Case{5, 1, 12}, Case{5, 2, 18}, Case{5, 3, 24}}) {
    Fake_landscape landscape(8, 8);
    auto renderer = Renderer(landscape);
    renderer->Draw_Landscape(context, Rows(2, c.rows, c.tiles, 1), false);
    EXPECT_EQ(renderer->Last_Counts().vertices, c.vertices) << c.tiles << " tiles, " << c.rows << " rows";
    EXPECT_EQ(renderer->Last_Counts().tiles, c.tiles * c.rows);
  }
}

TEST_F(Terrain_renderer_Test, Neighbouring_Tiles_Share_Their_Corners) {
  Fake_landscape landscape(8, 8);
  auto renderer = Renderer(landscape);
  renderer->Draw_Landscape(context, Rows(0, 2, 3), false);
  ASSERT_EQ(driver->buckets.size(), 1u);
  const auto &tiles = driver->buckets[0].tiles;
  ASSERT_EQ(tiles.size(), 6u);
  // Row 0 then row 1, each from column 0.
  for (uint32_t x = 0; x < 3; ++x) {
    // The last tile of the row has no right neighbour to compare with.
    if (x + 1 < 3) {
      EXPECT_EQ(tiles[x].corner10, tiles[x + 1].corner00);
    }
    EXPECT_EQ(tiles[3 + x].corner00, tiles[x].corner01) << "row 1's near edge is row 0's far edge";
    // Points along an edge have consecutive indices, so the right corner is one past the left.
    EXPECT_EQ(tiles[3 + x].corner10, tiles[x].corner01 + 1);
  }
}

TEST_F(Terrain_renderer_Test, Lake_Tiles_Go_To_The_Pass_The_Water_Detail_Asks_For) {
  // Column 0 dry, 1 partly and 2 fully under water.
  struct Case {
    int32_t detail;
    bool waterPass;
    std::vector<uint16_t> columns;
  };
  // The land pass leaves out fully covered tiles at detail 0 and draws them at detail 1. Partly
  // covered tiles are in both passes, and the water pass takes columns 1 and 2 at either detail.
  const Case cases[] = {{1, false, {0, 1, 2}}, {0, false, {0, 1}}, {0, true, {1, 2}}, {1, true, {1, 2}}};
  for (const Case &c : cases) {
    options.water_detail_level = c.detail;
    driver->buckets.clear();
    Fake_landscape landscape(4, 4);
    landscape.waterOf = [](uint32_t x, uint32_t) {
      return x == 0 ? Terrain_landscape::Tile_Water::DRY
                    : x == 1 ? Terrain_landscape::Tile_Water::PARTLY : Terrain_landscape::Tile_Water::FULL;
    };
    auto renderer = Renderer(landscape);
    renderer->Draw_Landscape(context, Rows(0, 1, 3), c.waterPass);
    std::vector<uint16_t> drawn;
    for (const Drawn_bucket &bucket : driver->buckets) {
      EXPECT_EQ(bucket.material, (c.waterPass ? landscape.waterMaterial : landscape.groundMaterial)->Material());
      for (const Renderable_terrain_tile &tile : bucket.tiles) drawn.push_back(tile.x);
    }
    EXPECT_EQ(drawn, c.columns) << "detail " << c.detail << (c.waterPass ? " water pass" : " land pass");
  }
}

TEST_F(Terrain_renderer_Test, Only_The_Corners_Of_Drawn_Tiles_Take_Their_Fog) {
  // Columns 0 and 3 dry, 1 and 2 fully under water; 1 partly in the last
  // case. A point takes the fog (255 with no atmosphere) when a drawn tile
  // has it for a corner, along both edges of the row.
  struct Case {
    int32_t detail;
    bool waterPass;
    bool partly;
    std::vector<bool> litPoints;
  };
  // Tile x has points x and x + 1 for corners. In the second case only tiles 0 and 3 are drawn,
  // which light points 0, 1, 3 and 4 and leave point 2 between the two lake tiles dark. In the
  // last case tile 1 is drawn as well and lights point 2.
  const Case cases[] = {{1, false, false, {true, true, true, true, true}},
                        {0, false, false, {true, true, false, true, true}},
                        {0, true, false, {false, true, true, true, false}},
                        {0, false, true, {true, true, true, true, true}}};
  for (const Case &c : cases) {
    options.water_detail_level = c.detail;
    Fake_landscape landscape(4, 2);
    landscape.waterOf = [&c](uint32_t x, uint32_t) {
      if (x == 0 || x == 3) return Terrain_landscape::Tile_Water::DRY;
      return x == 1 && c.partly ? Terrain_landscape::Tile_Water::PARTLY : Terrain_landscape::Tile_Water::FULL;
    };
    auto renderer = Renderer(landscape);
    renderer->Draw_Landscape(context, Rows(0, 1, 4), c.waterPass);
    for (uint32_t z = 0; z < 2; ++z) {
      for (uint32_t x = 0; x < 5; ++x) {
        // Four tiles make five points a row, hence the stride of 5; the fog is in the top byte of
        // the colour.
        EXPECT_EQ(landscape.colours[z * 5 + x] >> 24, c.litPoints[x] ? 0xFFu : 0u)
            << "point " << x << ", " << z << ", detail " << c.detail << (c.waterPass ? " water pass" : "");
      }
    }
    // The row beyond was not drawn.
    EXPECT_EQ(landscape.colours[2 * 5] >> 24, 0u);
  }
}

TEST_F(Terrain_renderer_Test, Static_Shadows_Add_A_Shadow_Level_Only_When_On_And_Never_On_The_Edge) {
  for (const bool on : {false, true}) {
    options.enable_static_shadows = on ? 1 : 0;
    driver->buckets.clear();
    // With an edge of 1 around 6 x 6 tiles, the inner 4 x 4 = 16 tiles can take a shadow, though
    // the fake landscape reports one on every tile.
    Fake_landscape landscape(6, 6, 1);
    auto renderer = Renderer(landscape);
    renderer->Draw_Landscape(context, Rows(0, 6, 6), false);
    size_t shadowTiles = 0;
    for (const Drawn_bucket &bucket : driver->buckets) {
      // The ground pass of the same tiles is recorded in the same list, so only buckets of the
      // shadow material are counted.
      if (bucket.material != landscape.shadowMaterial->Material()) continue;
      for (const Renderable_terrain_tile &tile : bucket.tiles) {
        ++shadowTiles;
        EXPECT_TRUE(tile.x >= 1 && tile.x < 5 && tile.z >= 1 && tile.z < 5) << tile.x << ", " << tile.z;
      }
    }
    EXPECT_EQ(shadowTiles, on ? 16u : 0u);
    EXPECT_EQ(renderer->Last_Counts().shadowTiles, shadowTiles);
  }
}

TEST_F(Terrain_renderer_Test, A_Bucket_Is_Drawn_Before_A_Batch_Or_Its_Stack_Overflows) {
  // 500 triangles a batch, 64 kept for one more tile: 218 plain tiles fill it
  // before a stack of 300 does; a stack of 100 fills first.
  struct Case {
    int32_t tilesPerBucket;
    std::vector<size_t> sizes;
  };
  // A plain tile has 2 triangles, so (500 - 64) / 2 = 218 tiles fit in a batch, and 300 tiles
  // split into 218 and 82. With 100 per bucket the stack is full at 200 triangles, well before the
  // batch.
  for (const Case &c : {Case{300, {218, 82}}, Case{100, {100, 100, 100}}, Case{2, std::vector<size_t>(150, 2)}}) {
    options.tiles_per_bucket = c.tilesPerBucket;
    // Augmented tiles have more triangles than plain ones, which would move the splits and break
    // the fixed 4 vertices and 2 triangles a tile checked below.
    options.enable_tile_augmentation = 0;
    driver->buckets.clear();
    Fake_landscape landscape(300, 2);
    auto renderer = Renderer(landscape);
    renderer->Draw_Landscape(context, Rows(0, 1, 300), false);
    EXPECT_EQ(Bucket_Sizes(), c.sizes) << c.tilesPerBucket << " tiles per bucket";
    for (const Drawn_bucket &bucket : driver->buckets) {
      EXPECT_EQ(bucket.vertices, 4 * bucket.tiles.size());
      EXPECT_EQ(bucket.triangles, 2 * bucket.tiles.size());
    }
  }
}

TEST_F(Terrain_renderer_Test, Clipped_And_Unclipped_Tiles_Of_One_Material_Are_Drawn_Apart) {
  Fake_landscape landscape(8, 8);
  // Columns 0 and 1 need clipping and columns 2 to 4 do not, so five tiles of one material make
  // buckets of 2 and 3.
  landscape.clippingOf = [](uint32_t x, uint32_t) { return x < 2; };
  auto renderer = Renderer(landscape);
  renderer->Draw_Landscape(context, Rows(0, 1, 5), false);
  ASSERT_EQ(driver->buckets.size(), 2u);
  EXPECT_EQ(driver->buckets[0].material, driver->buckets[1].material);
  EXPECT_TRUE(driver->buckets[0].clipped);
  EXPECT_EQ(driver->buckets[0].tiles.size(), 2u);
  EXPECT_FALSE(driver->buckets[1].clipped);
  EXPECT_EQ(driver->buckets[1].tiles.size(), 3u);
  EXPECT_EQ(renderer->Last_Counts().buckets, 2u);
}

TEST_F(Terrain_renderer_Test, Drawn_Corners_Carry_Their_Fog_And_Rows_Off_The_Grid_Are_Cut) {
  Fake_landscape landscape(4, 4);
  auto renderer = Renderer(landscape);
  Tile_span rows = Rows(3, 3, 10, 2);  // rows 4 and 5 and columns 4 on lie off the grid
  renderer->Draw_Landscape(context, rows, false);
  // Of three rows with ten columns each, only row 3 with columns 2 and 3 is on the 4 x 4 grid.
  EXPECT_EQ(renderer->Last_Counts().tiles, 2u);
  // No atmosphere: every drawn corner is clear of fog; an undrawn one keeps
  // its colour as it was.
  EXPECT_EQ(landscape.colours[3 * 5 + 2], 0xFFFFFFFFu);
  // The last point of the grid, the far corner of tile (3, 3), so the far edge of the last row
  // takes fog too.
  EXPECT_EQ(landscape.colours[4 * 5 + 4], 0xFFFFFFFFu);
  EXPECT_EQ(landscape.colours[0], 0x00FFFFFFu);
}

TEST_F(Terrain_renderer_Test, A_Tile_List_Draw_Takes_The_Forced_Material) {
  Fake_landscape landscape(8, 8);
  auto renderer = Renderer(landscape);
  Cached_material *decal = Material();
  const Ground_transform_2d transform;
  // The given material replaces the landscape's own for the tiles drawn until End. The renderer
  // stays busy in between, and the buckets are read only after End.
  renderer->Begin(context, decal, false);
  EXPECT_TRUE(renderer->Busy());
  renderer->Draw_Tiles(transform, Rows(1, 2, 2, 3), false);
  renderer->End();
  EXPECT_FALSE(renderer->Busy());
  ASSERT_EQ(driver->buckets.size(), 1u);
  EXPECT_EQ(driver->buckets[0].material, decal->Material());
  EXPECT_EQ(driver->buckets[0].tiles.size(), 4u);
}

// A decal lies over its own rectangle: the tiles it only touches are left
// out and those it covers in part are cut to it.
TEST_F(Terrain_renderer_Test, A_Tile_List_Draw_With_A_Quadrilateral_Cuts_Its_Tiles_To_It) {
  Fake_landscape landscape(8, 8);
  auto renderer = Renderer(landscape);
  Cached_material *decal = Material();
  const Ground_transform_2d transform;
  // Tile (3, 1) whole, the left half of tile (4, 1); row 2 only touched.
  const std::array<Vec2<float>, 4> quad = {{{15.0f, 5.0f}, {22.5f, 5.0f}, {22.5f, 10.0f}, {15.0f, 10.0f}}};
  renderer->Begin(context, decal, false);
  renderer->Draw_Tiles(transform, Rows(1, 2, 2, 3), false, &quad);
  renderer->End();
  ASSERT_EQ(driver->buckets.size(), 1u);
  const Drawn_bucket &bucket = driver->buckets[0];
  ASSERT_EQ(bucket.tiles.size(), 2u);
  for (const Renderable_terrain_tile &tile : bucket.tiles) {
    // Tile (3, 1) carries the flag too, although the rectangle covers it whole.
    EXPECT_NE(tile.flags & Renderable_terrain_tile::QUAD_CLIPPED, 0u);
    EXPECT_EQ(tile.z, 1u);
  }
  EXPECT_EQ(bucket.tiles[0].x, 3u);
  EXPECT_EQ(bucket.tiles[1].x, 4u);
  // Two whole triangles, then a quadrilateral and a triangle.
  EXPECT_EQ(bucket.vertices, 3u + 3u + 4u + 3u);
  // Cutting tile (4, 1) at half its width leaves one of its triangles with four corners, drawn as
  // two triangles, and the other with three. With the whole tile that makes 13 vertices and 5
  // triangles; the two triangles of a cut tile share no vertices.
  EXPECT_EQ(bucket.triangles, 1u + 1u + 2u + 1u);
}

}  // namespace terrain_renderer_test
