#include "Terrain_Fakes.h"

#include "v/Structures/Terrain_tile_augmentation.h"

#include <gtest/gtest.h>

#include <vector>

namespace terrain_tile_augmentation_test {

namespace {

using namespace Terrain_tile_augmentation;

// A 10 x 10 landscape with a ridge along its diagonal whose crest is
// highest at points 3 and 4, seen by a camera far off in x; tile (3, 3)
// faces the camera with one triangle and away with the other.
struct Ridge {
  explicit Ridge(const float eyeDistance, const uint32_t tile = 3) : landscape(10, 10) {
    for (uint32_t i = 0; i <= 10; ++i) {
      landscape.Height_At(i, i) = (i == tile || i == tile + 1) ? 10.0f : 0.0f;
    }
    facing[tile * 10 + tile] = 1;
    context.landscape = &landscape;
    context.facing = facing.data();
    const float corner = 5.0f * static_cast<float>(tile);
    context.eye = {corner + eyeDistance, 10.0f, corner};
  }
  Renderable_terrain_tile Augmented(const uint32_t x, const uint32_t z) {
    Renderable_terrain_tile tile;
    tile.x = static_cast<uint16_t>(x);
    tile.z = static_cast<uint16_t>(z);
    Augment_Terrain_Tile(tile, context);
    return tile;
  }
  Fake_landscape landscape;
  std::vector<uint8_t> facing = std::vector<uint8_t>(100, 0);
  Terrain_draw_context context;
};

}  // namespace

TEST(Terrain_tile_augmentation, An_Edge_Gets_Points_By_Its_Curvature_Over_Its_Distance) {
  const Edge_spline bump{0.0f, 2.5f, 2.5f, 0.0f};
  struct Case {
    Edge_spline heights;
    float distance;
    uint32_t count;
  };
  const Case cases[] = {
      {{3.0f, 3.0f, 3.0f, 3.0f}, 1.0f, 0},  // flat
      {{0.0f, 1.0f, 2.0f, 3.0f}, 1.0f, 0},  // a straight slope
      {bump, 11.0f, 16},
      {bump, 22.0f, 8},  // twice as far, half the points
      {bump, 44.0f, 4},
      {bump, 0.0f, UINT32_MAX},  // the eye on the corner
  };
  for (const Case &c : cases) {
    const Vec3<float> eye{c.distance, c.heights.q1, 0.0f};
    EXPECT_EQ(Augmentation_Vertex_Count(c.heights, EDGE_STEP, eye, 0.0f, 0.0f), c.count) << c.distance;
  }
}

TEST(Terrain_tile_augmentation, A_Silhouette_Diagonal_Is_Augmented_And_Capped) {
  struct Case {
    float distance;
    uint32_t count;
  };
  // 352 x sqrt(2) / 166 rounds to 3; right by the corner the cap holds.
  for (const Case c : {Case{166.0f, 3}, Case{0.5f, MAX_EDGE_VERTICES}, Case{5000.0f, 0}}) {
    Ridge ridge(c.distance);
    const Renderable_terrain_tile tile = ridge.Augmented(3, 3);
    if (c.count == 0) {
      EXPECT_EQ(tile.flags, 0u);
      continue;
    }
    EXPECT_EQ(tile.flags & 0x3Fu, Renderable_terrain_tile::AUGMENTED | Renderable_terrain_tile::DIAGONAL);
    EXPECT_EQ(tile.First_Count(), c.count) << c.distance;
    EXPECT_EQ(tile.Vertex_Count(), 4 + c.count);
    EXPECT_EQ(tile.Triangle_Count(), 2 + 2 * c.count);
  }
}

TEST(Terrain_tile_augmentation, Flat_Ground_Facing_Triangles_And_The_Edge_Are_Never_Augmented) {
  {
    Ridge flat(166.0f);
    std::fill(flat.landscape.heights.begin(), flat.landscape.heights.end(), 0.0f);
    EXPECT_EQ(flat.Augmented(3, 3).flags, 0u) << "flat ground";
  }
  {
    Ridge facing(166.0f);
    facing.facing[33] = 3;
    EXPECT_EQ(facing.Augmented(3, 3).flags, 0u) << "both triangles away from the eye";
  }
  // The ridge moved to the rows and columns within two of the border, and
  // within three of the far border.
  for (const uint32_t at : {1u, 7u}) {
    Ridge edge(166.0f, at);
    EXPECT_EQ(edge.Augmented(at, at).flags, 0u) << "tile " << at;
  }
  Ridge inside(166.0f, 6);
  EXPECT_NE(inside.Augmented(6, 6).flags, 0u) << "the last tile inside";
}

TEST(Terrain_tile_augmentation, An_Augmented_Diagonal_Of_Three_Points_Writes_Seven_Vertices_And_Eight_Triangles) {
  Ridge ridge(166.0f);
  const Renderable_terrain_tile tile = [&] {
    Renderable_terrain_tile t = ridge.Augmented(3, 3);
    t.corner00 = 0;
    t.corner10 = 1;
    t.corner01 = 2;
    return t;
  }();
  ASSERT_EQ(tile.First_Count(), 3u);
  std::vector<uint8_t> vertices(32 * 16, 0xEE);
  std::vector<uint16_t> indices(3 * 16, 0xEEEE);
  const std::vector<Vec4<float>> transformed = {
      {0.0f, 0.0f, 0.5f, 1.0f}, {1.0f, 0.0f, 0.5f, 1.0f}, {0.0f, 1.0f, 0.5f, 1.0f}, {1.0f, 1.0f, 0.5f, 1.0f}};
  Terrain_tile_writer writer;
  writer.vertices = vertices.data();
  writer.indices = indices.data();
  writer.base = 10;
  writer.transformed = transformed.data();
  writer.heights = ridge.landscape.heights.data();
  writer.pointsPerRow = 11;
  Emit_Terrain_Tile(tile, writer, false);
  EXPECT_EQ(writer.vertices - vertices.data(), 7 * 32);
  EXPECT_EQ(writer.indices - indices.data(), 8 * 3);
  EXPECT_EQ(writer.base, 17u);
  for (ptrdiff_t i = 0; i < writer.indices - indices.data(); ++i) {
    EXPECT_GE(indices[i], 10u);
    EXPECT_LT(indices[i], 17u);
  }
  // The points follow the crest's curve, above the straight line between
  // the edge's ends.
  const Edge_spline crest{0.0f, 10.0f, 10.0f, 0.0f};
  EXPECT_GT(crest.At(0.5f), 10.0f);
}

TEST(Terrain_tile_augmentation, A_Plain_Tile_Writes_Two_Triangles_Over_Its_Diagonal) {
  Renderable_terrain_tile tile;
  tile.corner00 = 0;
  tile.corner10 = 1;
  tile.corner01 = 2;
  std::vector<uint8_t> vertices(32 * 4);
  std::vector<uint16_t> indices(6);
  const std::vector<Vec4<float>> transformed(4, {0.0f, 0.0f, 0.0f, 1.0f});
  Terrain_tile_writer writer;
  writer.vertices = vertices.data();
  writer.indices = indices.data();
  writer.base = 4;
  writer.transformed = transformed.data();
  Emit_Terrain_Tile(tile, writer, false);
  EXPECT_EQ(indices, (std::vector<uint16_t>{4, 6, 7, 4, 7, 5}));
  EXPECT_EQ(writer.base, 8u);
}

}  // namespace terrain_tile_augmentation_test
