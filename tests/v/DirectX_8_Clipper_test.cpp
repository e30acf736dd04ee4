/*
 * Runs small triangle lists through the clipper and checks what remains in the same buffers.
 * Vertices go in as clip-space positions and come out projected to the screen, while the vertex
 * and triangle counts are both input and output. Made vertices are appended after the given ones,
 * so the arrays need spare room, and a triangle that does not fit is dropped whole and counted.
 * That count is static and outlives a single test, so the tests compare it with a value taken
 * beforehand.
 */
#include "platform/Render_Types.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Clipper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace directx_8_clipper_test {

namespace {

using DirectX_8::Clipper;

// The field order and the 32 bytes must match the XYZRHW_DIFFUSE_SPECULAR_TEX1 format that Run
// asks for, because the array is handed over as raw bytes.
struct V {
  float x, y, z, w;
  uint32_t diffuse, specular;
  float u, v;
};

// Room for three times the vertices and triangles given, as batches have.
struct Clip_job {
  std::vector<V> vertices;
  std::vector<uint16_t> indices;
  uint32_t vertexCount = 0;
  uint32_t triangleCount = 0;

  Clip_job(std::vector<V> given, std::vector<uint16_t> triangles, const size_t room = 3)
      : vertices(std::move(given)), indices(std::move(triangles)) {
    // The counts are taken before the arrays grow; afterwards size() tells the room, not what was
    // given.
    vertexCount = static_cast<uint32_t>(vertices.size());
    triangleCount = static_cast<uint32_t>(indices.size() / 3);
    vertices.resize(vertices.size() * room);
    indices.resize(indices.size() * room);
  }

  void Run(const DirectX_8::Guard_band &guard = {}) {
    Clipper *clipper = Clipper::For_Format(platform::Fvf::XYZRHW_DIFFUSE_SPECULAR_TEX1);
    // A failed assertion here leaves only Run; the calling test goes on with the counts as they
    // were.
    ASSERT_NE(clipper, nullptr);
    // The viewport has half sizes 50 and 50 and its corner at (10, 20), so x from -1 to 1 lands on
    // 10 to 110 and y = 1 lands on 20.
    clipper->Clip({reinterpret_cast<uint8_t *>(vertices.data()), vertices.size() * sizeof(V)}, indices,
                  vertexCount, triangleCount, {50.0f, 50.0f, 10.0f, 20.0f}, guard);
  }
};

V At(const float x, const float y, const float z = 0.5f, const float w = 1.0f, const uint32_t colour = 0xFF000000) {
  return {x, y, z, w, colour, 0xFF000000, 0.0f, 0.0f};
}

}  // namespace

TEST(Clipper, A_Triangle_Inside_Is_Only_Projected) {
  Clip_job job({At(0, 0, 0.5f, 2.0f), At(0.5f, 0, 0.5f, 1.0f), At(0, -0.5f, 0.5f, 1.0f)}, {0, 1, 2});
  job.Run();
  EXPECT_EQ(job.triangleCount, 1u);
  EXPECT_EQ(job.vertexCount, 3u);
  EXPECT_EQ(job.indices[0], 0);
  EXPECT_FLOAT_EQ(job.vertices[0].x, 60.0f);  // (0 + 1) 50 + 10
  EXPECT_FLOAT_EQ(job.vertices[0].y, 70.0f);  // (1 - 0) 50 + 20
  // Depth is divided by w, 0.5 / 2 = 0.25, and w itself is replaced by its reciprocal, 1 / 2.
  EXPECT_FLOAT_EQ(job.vertices[0].z, 0.25f);
  EXPECT_FLOAT_EQ(job.vertices[0].w, 0.5f);
  EXPECT_FLOAT_EQ(job.vertices[1].x, 85.0f);
  EXPECT_FLOAT_EQ(job.vertices[2].y, 95.0f);
}

TEST(Clipper, Triangles_Outside_One_Plane_Or_Beyond_Far_Are_Removed) {
  // Left of x = -w; then one reaching beyond the far plane; then one inside.
  Clip_job job({At(-2, 0), At(-3, 1), At(-2, 1), At(0, 0), At(0.5f, 0, 2.0f), At(0, 0.5f), At(0.1f, 0),
                At(0.2f, 0), At(0.1f, 0.1f)},
               {0, 1, 2, 3, 4, 5, 6, 7, 8});
  // The second triangle has just one vertex with z above w, yet it goes as a whole: the far plane
  // removes and does not cut. The surviving indices move to the front, while the vertices stay
  // where they were, so the count remains 9.
  job.Run();
  ASSERT_EQ(job.triangleCount, 1u);
  EXPECT_EQ(std::vector<uint16_t>(job.indices.begin(), job.indices.begin() + 3), (std::vector<uint16_t>{6, 7, 8}));
  EXPECT_EQ(job.vertexCount, 9u);
}

TEST(Clipper, Vertices_Behind_The_Camera_Are_Outside_Whatever_Their_Other_Coordinates) {
  // With w = -1 the test -w <= x <= w would ask for 1 <= x <= -1, which no x meets.
  Clip_job job({At(0, 0, 0.5f, -1.0f), At(0, 0, 0.5f, -2.0f), At(0, 0, 0.5f, -1.0f)}, {0, 1, 2});
  job.Run();
  EXPECT_EQ(job.triangleCount, 0u);
}

TEST(Clipper, One_Vertex_Out_Gives_Two_Triangles_And_Two_Give_One) {
  // Cutting off one corner leaves four corners, hence two triangles. The two crossing points are
  // new vertices, 3 + 2 = 5.
  Clip_job one({At(0, 0), At(2, 0), At(0, 0.5f)}, {0, 1, 2});
  one.Run();
  EXPECT_EQ(one.triangleCount, 2u);
  EXPECT_EQ(one.vertexCount, 5u);
  for (uint32_t i = 0; i < one.triangleCount * 3; ++i) {
    EXPECT_LE(one.vertices[one.indices[i]].x, 110.0f + 1e-3f) << i;  // x = w maps to the right edge
  }

  // With two corners cut off a single triangle is left, but two edges are still crossed, so two
  // vertices are made here as well.
  Clip_job two({At(0, 0), At(2, 0), At(2, 0.5f)}, {0, 1, 2});
  two.Run();
  EXPECT_EQ(two.triangleCount, 1u);
  EXPECT_EQ(two.vertexCount, 5u);
}

TEST(Clipper, A_Triangle_Within_The_Guard_Band_Is_Drawn_Unclipped) {
  DirectX_8::Guard_band guard{true, -4.0f, 4.0f, -4.0f, 4.0f};
  // x = 2 is off the screen but inside the band's limit of 4, so no vertex is made. The 5 further
  // down exceeds the limit and brings the clipping back.
  Clip_job job({At(0, 0), At(2, 0), At(0, 0.5f)}, {0, 1, 2});
  job.Run(guard);
  EXPECT_EQ(job.triangleCount, 1u);
  EXPECT_EQ(job.vertexCount, 3u);
  Clip_job beyond({At(0, 0), At(5, 0), At(0, 0.5f)}, {0, 1, 2});
  beyond.Run(guard);
  EXPECT_EQ(beyond.triangleCount, 2u);
}

TEST(Clipper, Made_Vertices_Take_Colours_And_Coordinates_Between_Their_Parents) {
  V inside = At(0, 0);
  V outside = At(2, 0, 0.5f, 1.0f, 0xFF0000FF);
  outside.u = 1.0f;
  // The edge meets x = w halfway.
  Clip_job job({inside, outside, At(0, 0.5f)}, {0, 1, 2});
  job.Run();
  ASSERT_EQ(job.vertexCount, 5u);
  // Blue runs from 0 to 255, so halfway is 127.5, which rounds to 0x80. Vertex 3 is the first one
  // made, on the edge from vertex 0 to vertex 1.
  EXPECT_EQ(job.vertices[3].diffuse, 0xFF000080u);
  EXPECT_FLOAT_EQ(job.vertices[3].u, 0.5f);
}

TEST(Clipper, Triangles_That_Would_Overflow_The_Room_Are_Dropped_And_Counted) {
  const uint64_t before = Clipper::Dropped_Triangles();
  Clip_job job({At(0, 0), At(2, 0), At(0, 0.5f)}, {0, 1, 2}, 1);  // no room beyond what is given
  job.Run();
  EXPECT_EQ(job.triangleCount, 0u);
  EXPECT_EQ(Clipper::Dropped_Triangles(), before + 1);

  // The array has room for nine vertices, so slot 3 exists; the index is refused because it is not
  // below the count of three given.
  Clip_job unknown({At(0, 0), At(0.5f, 0), At(0, 0.5f)}, {0, 1, 3});  // vertex 3 was never given
  unknown.Run();
  EXPECT_EQ(unknown.triangleCount, 0u);
  EXPECT_EQ(Clipper::Dropped_Triangles(), before + 2);
}

TEST(Clipper, Only_The_Batch_Formats_Have_Clippers) {
  EXPECT_NE(Clipper::For_Format(platform::Fvf::XYZRHW_DIFFUSE_SPECULAR), nullptr);
  EXPECT_NE(Clipper::For_Format(platform::Fvf::XYZRHW_DIFFUSE_TEX1), nullptr);
  EXPECT_NE(Clipper::For_Format(platform::Fvf::XYZRHW_DIFFUSE_SPECULAR_TEX2), nullptr);
  EXPECT_EQ(Clipper::For_Format(platform::Fvf::XYZRHW_DIFFUSE), nullptr);
}

TEST(Clipper, Clipping_Stops_At_The_Last_Outcode_And_Index_Room) {
  // The first triangle crosses x = w with one vertex out, which needs two
  // more vertices and one more triangle; the rest of the vertices only fill
  // the room. The outcode buffer, not the array, is the vertex limit.
  const struct {
    uint32_t given;
    uint32_t triangleRoom;
    uint32_t kept;
  } cases[] = {
      {Clipper::OUTCODE_CAPACITY - 2, 2, 2},
      {Clipper::OUTCODE_CAPACITY - 1, 2, 0},
      {3, 1, 0},
  };
  for (const auto &c : cases) {
    std::vector<V> vertices(c.given, At(0.1f, 0.1f));
    vertices[0] = At(0, 0);
    vertices[1] = At(2, 0);
    vertices[2] = At(0, 0.5f);
    Clip_job job(vertices, {0, 1, 2}, 2);
    // Replaces the room the constructor made, while triangleCount stays at the one triangle given.
    job.indices.resize(size_t{c.triangleRoom} * 3);
    const uint64_t before = Clipper::Dropped_Triangles();
    job.Run();
    EXPECT_EQ(job.triangleCount, c.kept) << c.given << " vertices, room for " << c.triangleRoom << " triangles";
    EXPECT_EQ(Clipper::Dropped_Triangles(), before + (c.kept == 0 ? 1 : 0)) << c.given;
    EXPECT_LE(job.vertexCount, Clipper::OUTCODE_CAPACITY) << c.given;
  }
}

}  // namespace directx_8_clipper_test
