/*
 * Checks what the landscape draws and how it lights and clips, using the Direct3D terrain renderer
 * on a driver with no device. The fixture builds flat ground with a lake in a basin and keeps one
 * camera for all passes. Its Draw helper clears the fog byte of the vertex colours, aims the
 * camera, renders the node once and counts the bytes the renderer has filled in, so the count
 * shows whether tiles were handed over. Other tests read the node's frame counts, its shadow
 * receiver lists, the block bounds or the light at a point.
 */
#include "core/Frustum.h"
#include "platform/Registry.h"
#include "terrain/Landscape.h"
#include "terrain/Landscape_block_bounds.h"
#include "terrain/Landscape_instance.h"
#include "terrain/Landscape_lighting.h"
#include "tests/v/Recording_Rasteriser_driver.h"
#include "tests/v/Test_services.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Terrain_renderer.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Render_context.h"
#include "v/Structures/Renderable.h"
#include "v/Structures/Renderable_decal.h"
#include "v/Structures/Scene_manager.h"
#include "v/Structures/Sprite.h"
#include "v/Structures/Sprite_image.h"
#include "v/Structures/Sprite_piece.h"

#include <gtest/gtest.h>

#include <memory>

namespace landscape_drawing_test {

namespace {

// A driver with no device that draws the landscape through the Direct3D
// terrain renderer: tiles without materials are not batched, but every
// tile handed to the renderer has its corners' fog written.
class Terrain_Driver : public Recording_Rasteriser_driver {
 public:
  using Recording_Rasteriser_driver::Recording_Rasteriser_driver;
  std::unique_ptr<Terrain_renderer> create_terrain_renderer(Terrain_landscape &landscape) override {
    return std::make_unique<DirectX_8::Terrain_renderer>(*this, landscape);
  }
};

// Counts its passes.
class Counting_Node : public Scene_node {
 public:
  void render(Render_context &) override { ++renders; }
  int renders = 0;
};

// 16 x 16 flat tiles at height 10, edge 2, a lake over the middle.
Landscape::Build_Input Flat_Ground() {
  Landscape::Build_Input input;
  input.gridWidth = 17;
  input.gridHeight = 17;
  input.edge = 2;
  input.heights.assign(size_t{17} * 17, 10.0f);
  for (uint32_t z = 6; z <= 9; z++) {
    for (uint32_t x = 6; x <= 9; x++) {
      // Rows are 17 points long, one more than the 16 tiles, and the same stride is used in Draw.
      input.heights[z * 17 + x] = 4.0f;
    }
  }
  return input;
}

Matrix3x4_template<float> Looking(const Vec3<float> &eye, const bool up) {
  Matrix3x4_template<float> m = Matrix3x4_template<float>::Zero;
  // Right +x; forward -y (down) or +y (up); the camera's up along z.
  m.m[0][0] = 1.0f;
  // The camera's up turns over together with forward, so that right, up and forward keep the same
  // handedness in both views.
  m.m[2][1] = up ? -1.0f : 1.0f;
  m.m[1][2] = up ? 1.0f : -1.0f;
  m.m[0][3] = eye.x;
  m.m[1][3] = eye.y;
  m.m[2][3] = eye.z;
  return m;
}

class Landscape_Drawing : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(landscape.Build(Flat_Ground()));
    landscape.Lakes().Add_Lake(27.5f, 6.0f, 27.5f);
    landscape.Lakes().Rebuild();
    landscape.Reveal_All();
    driver.Set_Current_Camera(&camera);
    driver.Set_Viewport_Rect(Screen_rect::Full_Screen());
  }
  // The camera is declared after the driver and so destroyed before it; clearing the pointer keeps
  // the driver from holding a camera that is gone.
  void TearDown() override { driver.Set_Current_Camera(nullptr); }

  // One pass of the node seen from the eye, down or up; the number of grid
  // points whose fog the renderer wrote.
  uint32_t Draw(Landscape_instance &node, const Vec3<float> &eye, const bool up = false) {
    for (uint32_t z = 0; z <= landscape.Height(); z++) {
      for (uint32_t x = 0; x <= landscape.Width(); x++) {
        // Clears the top byte, where the fog goes, and keeps the colour. Without this, values from
        // an earlier pass would be counted again.
        landscape.Vertex_Colours()[z * 17 + x] &= 0x00FFFFFFu;
      }
    }
    camera.Set_Matrix(Looking(eye, up));
    // The projection is updated after the matrix is set and before the node renders, so the pass
    // uses the new view.
    driver.Update_Camera_Projection();
    Render_context context;
    context.driver = &driver;
    context.camera = &camera;
    context.halfViewportWidth = 320.0f;
    context.halfViewportHeight = 240.0f;
    node.render(context);
    uint32_t written = 0;
    for (const uint32_t colour : landscape.Vertex_Colours()) {
      // Counts non-zero top bytes, so a point whose fog was written as 0 would be missed.
      written += (colour >> 24) != 0 ? 1 : 0;
    }
    return written;
  }

  platform::Registry registry;
  Engine_options options{registry};
  Test_services services;
  Display_system display{options, services};
  Terrain_Driver driver{&display, options, true, 640, 480};
  Landscape landscape{options, &driver};
  Camera camera{options};
};

TEST_F(Landscape_Drawing, Looking_At_The_Sky_Draws_No_Tiles_But_Still_The_Children) {
  Landscape_instance node(landscape);
  auto *child = new Counting_Node;
  node.add_child(child);
  EXPECT_GT(Draw(node, {40.0f, 60.0f, 40.0f}), 0u);
  EXPECT_GT(node.Visible_Tiles().rowCount, 0u);
  // The downward pass came first and found rows, so the zeros here show that the visible tiles
  // were recomputed and not left over. The child has been rendered in both passes, hence 2.
  EXPECT_EQ(Draw(node, {40.0f, 60.0f, 40.0f}, true), 0u);
  EXPECT_EQ(node.Visible_Tiles().rowCount, 0u);
  EXPECT_EQ(node.Last_Frame().landTiles, 0u);
  EXPECT_EQ(child->renders, 2);
}

TEST_F(Landscape_Drawing, With_Landscape_Rendering_Off_Neither_Ground_Nor_Water_Is_Drawn) {
  Landscape_instance node(landscape);
  auto *child = new Counting_Node;
  node.add_child(child);
  options.enable_landscape_rendering = 0;
  EXPECT_EQ(Draw(node, {40.0f, 60.0f, 40.0f}), 0u);
  EXPECT_EQ(child->renders, 1) << "what stands on the ground still is";
}

TEST_F(Landscape_Drawing, Shadow_Receivers_Are_Kept_Only_While_Dynamic_Shadows_Are_On) {
  Landscape_instance node(landscape);
  Renderable walker;
  Renderable swimmer;
  swimmer.Set_Character_Flag(true);
  options.enable_dynamic_shadows = 0;
  // A receiver offered while the option is off is dropped for good: after switching on, the ground
  // list holds the walker once, from the second call.
  node.Add_Shadow_Receiver(walker);
  EXPECT_TRUE(node.Shadow_Receivers(Ground_scene_node::GROUND_PASS).empty());
  options.enable_dynamic_shadows = 1;
  node.Add_Shadow_Receiver(walker);
  node.Add_Shadow_Receiver(swimmer);
  EXPECT_EQ(node.Shadow_Receivers(Ground_scene_node::GROUND_PASS), std::vector<Renderable *>{&walker});
  EXPECT_EQ(node.Shadow_Receivers(Ground_scene_node::WATER_PASS), std::vector<Renderable *>{&swimmer});
  Draw(node, {40.0f, 60.0f, 40.0f});
  EXPECT_TRUE(node.Shadow_Receivers(Ground_scene_node::GROUND_PASS).empty()) << "one frame only";
}

TEST_F(Landscape_Drawing, A_Decal_With_Flag_Bit_0_Is_Drawn_In_The_Water_Pass_Only) {
  Scene_manager scene(options, 0);
  ASSERT_TRUE(scene.Attach_Landscape(&landscape));
  // The reference form of dynamic_cast throws if the scene's node is of another type, so the test
  // cannot run on with a wrong one.
  auto &node = dynamic_cast<Landscape_instance &>(*scene.Landscape_Node());
  // A material the driver cannot draw with: the tiles are counted, not batched.
  Cached_material material;
  Sprite_piece piece;
  piece.cached_material = &material;
  Sprite_image image;
  image.first_piece = &piece;
  Sprite sprite;
  sprite.image = &image;
  // Only bit 0 of the layer stays with the decal; the other bits choose nothing.
  struct Case {
    uint32_t layer;
    uint32_t groundDraws;
    uint32_t waterDraws;
  } cases[] = {{0, 1, 0}, {1, 0, 1}, {2, 1, 0}, {3, 0, 1}};
  for (const Case &c : cases) {
    // Each decal lives for one turn of the loop, so the counts belong to a single decal. The
    // sprite, image, piece and material it points to are declared outside and outlive it.
    Renderable_decal decal(scene);
    decal.Set_Sprite(&sprite);
    decal.Set_Layer(c.layer);
    // Over the lake in the middle of the map.
    decal.x = 17.5f;
    decal.z = 17.5f;
    decal.width = 5.0f;
    decal.depth = 5.0f;
    Draw(node, {40.0f, 60.0f, 40.0f});
    EXPECT_EQ(node.Last_Frame().tileListDraws[Ground_scene_node::GROUND_PASS], c.groundDraws) << c.layer;
    EXPECT_EQ(node.Last_Frame().tileListDraws[Ground_scene_node::WATER_PASS], c.waterDraws) << c.layer;
  }
}

TEST_F(Landscape_Drawing, A_Block_Poking_Above_The_Top_Plane_Needs_Clipping_And_One_Inside_Does_Not) {
  Landscape_block_bounds &blocks = *landscape.Block_Bounds();
  EXPECT_EQ(blocks.Blocks_Across(), 3u) << "17 points in blocks of 8";
  // Bounds are widened by 5 each way: the ground at 10 gives 15 and the basin at 4 gives -1.
  EXPECT_FLOAT_EQ(blocks.Highest(0, 0), 15.0f);
  EXPECT_FLOAT_EQ(blocks.Lowest(0, 0), -1.0f) << "the basin, less 5";
  // A top plane through the middle: above y 12 is outside. Block (0, 0)
  // reaches 15, while a bottom plane at 20 leaves every block outside.
  Tile_span rows;
  rows.firstRow = 0;
  rows.rowCount = 16;
  rows.spans.assign(16, {0, 16});
  // A point is inside when its dot product with the normal is at least d, so this plane accepts
  // everything from y -100 up. For the top planes below, the block's 15 gives -15: under -12 and
  // -14.9, so clipped, but equal to -15, which still counts as inside.
  const Plane open = {{0.0f, 1.0f, 0.0f}, -100.0f};
  struct Case {
    Plane top;
    bool clipped;
  } cases[] = {{{{0.0f, -1.0f, 0.0f}, -12.0f}, true}, {{{0.0f, -1.0f, 0.0f}, -15.0f}, false},
               {{{0.0f, -1.0f, 0.0f}, -14.9f}, true}};
  for (const Case &c : cases) {
    const Plane planes[4] = {open, open, c.top, open};
    blocks.Compute_Flags(rows, planes);
    EXPECT_EQ(blocks.Tile_Needs_Clipping(0, 0), c.clipped) << c.top.d;
    // Tile (7, 7) is the last one in block (0, 0), so it shares that block's flag.
    EXPECT_EQ(landscape.Tile_Needs_Clipping(7, 7), c.clipped);
  }
  // Only rows 0 to 7 are now in view. Row 8 starts the next row of blocks, which must answer
  // "clip" even though the planes accept everything.
  rows.rowCount = 8;
  const Plane planes[4] = {open, open, open, open};
  blocks.Compute_Flags(rows, planes);
  EXPECT_FALSE(blocks.Tile_Needs_Clipping(15, 7));
  EXPECT_TRUE(blocks.Tile_Needs_Clipping(15, 8)) << "rows not in view are clipped";
}

TEST_F(Landscape_Drawing, The_Light_At_A_Tile_Corner_Is_Its_Colour_Darkened_By_Its_Fog_Then_Three_Quarters) {
  Landscape_lighting lighting(landscape);
  // Grid point (4, 3) is world (-2 + 4, -2 + 3) tiles.
  landscape.Set_Fog_Shade(4, 3, 128);
  const uint32_t colour = landscape.Vertex_Colour(4, 3) & 0x00FFFFFFu;
  Colour out;
  uint8_t intensity = 0;
  lighting.colour_at(out, 10.0f, 5.0f, intensity);
  uint32_t expected = 0;
  for (const uint32_t shift : {0u, 8u, 16u}) {
    const uint32_t channel = (colour >> shift & 0xFF) * 128 / 256;
    // Halves and quarters are cut off separately, so the result can fall below a true three
    // quarters: 255 in fog 128 gives 127, then 63 + 31 = 94 and not 95.
    expected |= (channel / 2 + channel / 4) << shift;
  }
  EXPECT_EQ(out.argb, expected);
  EXPECT_EQ(intensity, 128);
  // The grid starts at world -10, two edge tiles of 5, so x -11 lies just outside it.
  lighting.colour_at(out, -11.0f, 5.0f, intensity);
  EXPECT_EQ(out.argb, 0u) << "off the grid";
  EXPECT_EQ(lighting.ambient(out).argb, 0x00FFFFFFu);
}

}  // namespace

}  // namespace landscape_drawing_test
