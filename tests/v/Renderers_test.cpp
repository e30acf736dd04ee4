/*
 * Materials taken from the cache draw small meshes and a cloth through a driver whose device calls
 * are logged, and the tests check the vertex bytes handed to the device. The fixture begins a
 * frame and stages transformed points; a request then picks from them, and from colours, normals
 * and coordinates, by index. A draw is looked up only after a flush, since the batch has to reach
 * the device before the log can show it. Gloss colours are also computed directly, and the flag
 * tests send a whole surface through instead of a mesh part.
 */
#include "Driver_Fixture.h"
#include "Texture_Files.h"

#include "v/Rasteriser/DirectX_8/DirectX_8_Renderers.h"
#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Rasteriser/DirectX_8/Material_description.h"
#include "v/Rasteriser/DirectX_8/Mesh_draw_request.h"
#include "v/Structures/Flag_effect.h"
#include "v/Structures/Flag_effect_spherical_map.h"
#include "v/Structures/Sphere_map_dynamic_texture.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace renderers_test {

namespace {

// Mirrors the 32-byte vertex of one texture pair: 16 bytes of position, 8 of colours, 8 of
// coordinates. The field order must match the batch, because the logged bytes are copied straight
// over it.
struct Drawn {
  float x, y, z, w;
  uint32_t diffuse, specular;
  float u, v;
};

class Renderers_Test : public Driver_Fixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.Mounted());
    files.Write_Tga("T.tga", 8, 8, 0x808080);
    files.Write_Tga("T_GlossMap.tga", 8, 8, 0xFFFFFF);
    driver = &Make_Driver();
    ASSERT_TRUE(driver->begin_frame());
    Vec4<float> *staged = driver->Transformed_Vertices();
    ASSERT_NE(staged, nullptr);
    // Only slots 5, 7 and 9 are filled, the ones that points names, so a gather that ignored the
    // point indices would not find these positions.
    staged[5] = {10.0f, 20.0f, 0.5f, 1.0f};
    staged[7] = {30.0f, 40.0f, 0.25f, 0.5f};
    staged[9] = {50.0f, 20.0f, 0.75f, 1.0f};
  }

  // The vertices of the last draw.
  std::vector<Drawn> Drawn_Vertices() const {
    // Stays empty when nothing was drawn, so a caller's size check fails before any element is
    // read.
    std::vector<Drawn> out;
    const auto *draw = Last("Draw_Indexed_Primitive");
    if (draw != nullptr) {
      out.resize(draw->data.size() / sizeof(Drawn));
      std::memcpy(out.data(), draw->data.data(), out.size() * sizeof(Drawn));
    }
    return out;
  }

  // The request holds pointers into the fixture's arrays, so it must not outlive the test. The
  // normal index picks both the normal and the vertex colour, which is why colourCount covers both
  // arrays.
  Mesh_draw_request Request(Cached_material *material) {
    Mesh_draw_request request;
    request.material = material;
    // Only the alpha byte is set, so any red, green or blue in a drawn specular colour comes from
    // gloss.
    request.fog = 0x80000000u;
    request.vertexColours = colours;
    request.pointIndices = points;
    request.normalIndices = normalIndex;
    request.textureCoordinateIndices = coordinateIndex;
    request.normals = normals;
    request.colourCount = 2;
    request.textureCoordinates = coordinates;
    request.textureCoordinateCount = 3;
    request.lightColour = Colour(0x00C86432u);
    request.lightDirection = {0.0f, 1.0f, 0.0f};
    request.viewDirection = {0.0f, -1.0f, 0.0f};
    return request;
  }

  Texture_Files files;
  DirectX_8::Driver *driver = nullptr;
  const Colour colours[2] = {Colour(0xFF112233u), Colour(0xFF445566u)};
  // The three index arrays differ, so mixing them up shows. Vertex 0 takes point 5, normal and
  // colour 1, and coordinate 2: position (10, 20), colour 0xFF445566, texture pair (1.0, 0.75).
  const uint16_t points[3] = {5, 7, 9};
  const uint16_t normalIndex[3] = {1, 0, 1};
  const uint16_t coordinateIndex[3] = {2, 0, 1};
  // Straight up, towards the light and the viewer; and sideways, away.
  const Vec3<float> normals[2] = {{0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
  const Vec2<float> coordinates[3] = {{0.0f, 0.0f}, {0.5f, 0.25f}, {1.0f, 0.75f}};
  // Counts within the three gathered vertices, not the staged slots 5, 7 and 9.
  const uint16_t triangle[3] = {0, 1, 2};
};

}  // namespace

TEST_F(Renderers_Test, Mesh_Parts_Gather_Positions_Coordinates_Colours_And_Fog) {
  Material_cache &cache = display->Materials();
  Cached_material *material = cache.Get_By_Base_Name("T.tga", false, false, true, true, nullptr, 0, 0, 0, nullptr, 1);
  ASSERT_NE(material, nullptr);
  material->Material()->Draw_Mesh_Part(*driver, Request(material), 3, triangle, 1);
  driver->flush();
  const std::vector<Drawn> drawn = Drawn_Vertices();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_FLOAT_EQ(drawn[1].x, 30.0f);
  EXPECT_FLOAT_EQ(drawn[1].w, 0.5f);
  EXPECT_EQ(drawn[0].diffuse, 0xFF445566u);  // by normal index
  EXPECT_EQ(drawn[1].diffuse, 0xFF112233u);
  EXPECT_FLOAT_EQ(drawn[0].u, 1.0f);  // by texture-coordinate index
  EXPECT_FLOAT_EQ(drawn[2].v, 0.25f);
  EXPECT_EQ(drawn[2].specular, 0x80000000u);
  cache.Release(material);
}

TEST_F(Renderers_Test, Gloss_Lights_Normals_Reflecting_Towards_The_Viewer_And_Leaves_Others_Fog_Alone) {
  options.enable_gloss_maps = 1;
  Material_cache &cache = display->Materials();
  Cached_material *material = cache.Get_By_Base_Name("T.tga", false, false, true, true, nullptr, 0, 0, 0, nullptr, 1);
  ASSERT_NE(material, nullptr);
  auto *gloss = dynamic_cast<DirectX_8::Renderers::Gloss_mapping *>(material->Material());
  ASSERT_NE(gloss, nullptr);
  Mesh_draw_request request = Request(material);
  // One colour per normal, not per vertex. The entries are checked before the next call computes
  // gloss again.
  const std::span<const uint32_t> colours = gloss->Compute_Gloss(request);
  ASSERT_EQ(colours.size(), 2u);
  EXPECT_EQ(colours[0], 0x80C86432u);  // the full light colour, alpha from the fog
  EXPECT_EQ(colours[1], 0x80000000u);  // reflected away from the viewer
  // The view stays of unit length (0.64 + 0.36 = 1). The cosine is cubed, 0.8 * 0.8 * 0.8 = 0.512,
  // and each channel rounded to nearest: 200 gives 102 (0x66), 100 gives 51 (0x33), 50 gives 26
  // (0x1A).
  request.viewDirection = {0.0f, -0.8f, 0.6f};  // a cosine of 0.8: 0.512 of the light
  EXPECT_EQ(gloss->Compute_Gloss(request)[0], 0x8066331Au);

  gloss->Draw_Mesh_Part(*driver, Request(material), 3, triangle, 1);
  driver->flush();
  const std::vector<Drawn> drawn = Drawn_Vertices();
  ASSERT_EQ(drawn.size(), 3u);
  // Vertex 1 uses normal 0 and shines; vertex 0 uses normal 1 and keeps the bare fog word.
  EXPECT_EQ(drawn[1].specular, 0x80C86432u);
  EXPECT_EQ(drawn[0].specular, 0x80000000u);
  cache.Release(material);
}

TEST_F(Renderers_Test, Gloss_Holds_As_Many_Colours_As_A_Level_Has_Normals) {
  options.enable_gloss_maps = 1;
  Material_cache &cache = display->Materials();
  Cached_material *material = cache.Get_By_Base_Name("T.tga", false, false, true, true, nullptr, 0, 0, 0, nullptr, 1);
  auto *gloss = dynamic_cast<DirectX_8::Renderers::Gloss_mapping *>(material->Material());
  ASSERT_NE(gloss, nullptr);
  // One more than the 7000 colours that come back: the surplus is cut off. All normals point up,
  // so the last colour kept must be the full light.
  std::vector<Vec3<float>> many(7001, Vec3<float>{0.0f, 1.0f, 0.0f});
  Mesh_draw_request request = Request(material);
  request.normals = many.data();
  request.colourCount = 7001;
  const std::span<const uint32_t> colours = gloss->Compute_Gloss(request);
  EXPECT_EQ(colours.size(), 7000u);
  EXPECT_EQ(colours[6999], 0x80C86432u);
  cache.Release(material);
}

TEST_F(Renderers_Test, A_Flag_Is_One_Clipped_Batch_With_Its_Sphere_Map_Pair_From_The_Normal) {
  struct Case {
    uint32_t stages;
    const char *renderer;
    uint32_t vertexSize;
  } cases[] = {{2, "Spherical_map_renderer", 40}, {1, "Simple_spherical_map", 32}};
  // The cloth spans 100 units; this keeps all of it inside the view.
  Matrix4x4_template<float> worldToClip = Matrix4x4_template<float>::Identity;
  // With the translation in row 3, x and y from 0 to 100 land between -0.5 and 0.5. Depth is a
  // constant 0.5, so no ripple of the cloth can cross a near or far plane.
  worldToClip.m[0][0] = worldToClip.m[1][1] = 0.01f;
  worldToClip.m[2][2] = 0.0f;
  worldToClip.m[3][0] = worldToClip.m[3][1] = -0.5f;
  worldToClip.m[3][2] = 0.5f;
  for (const Case &c : cases) {
    Fresh();
    // Set between Fresh and Make_Driver so that the new driver is made on a device with this
    // limit. From here the test uses flagDriver, not the pointer stored by SetUp.
    System().adapters[0].devices[0].maxSimultaneousTextures = c.stages;
    DirectX_8::Driver &flagDriver = Make_Driver();
    ASSERT_TRUE(flagDriver.begin_frame());
    Flag_effect flag(flagDriver, 4, 3);
    Material_cache &cache = display->Materials();
    Cached_material *material = cache.Get_By_Base_Name("T.tga", false, false, true, true, nullptr, 0, 0, 0,
                                                       flag.Highlight().Texture().Driver_Part(), 1);
    ASSERT_NE(material, nullptr) << c.renderer;
    ASSERT_STREQ(DirectX_8::Renderers::Renderer_Name(*material->Material()), c.renderer);
    // Counted beforehand so that only this surface's draws are compared. The stage count doubles
    // as the number of passes expected: two for the first case, one for the second.
    const size_t before = log->Find("Draw_Indexed_Primitive").size();
    material->Material()->Draw_Surface(flagDriver, *material, flag, 500, worldToClip);
    flagDriver.flush();
    const auto draws = log->Find("Draw_Indexed_Primitive");
    // A two-pass renderer draws its one batch twice.
    ASSERT_EQ(draws.size() - before, c.stages) << c.renderer;
    const platform::Recorded_Call &draw = *draws.back();
    EXPECT_EQ(draw.args[2], flag.Vertex_Count()) << c.renderer;
    EXPECT_EQ(draw.args[4], flag.Triangle_Count()) << c.renderer;
    ASSERT_EQ(draw.data.size(), size_t{flag.Vertex_Count()} * c.vertexSize) << c.renderer;
    // The one interior vertex of a 4 x 3 cloth that leans, at row 1, column 2.
    const uint32_t vertex = 1 * 4 + 2;
    const Vec3<float> &n = flag.Normals()[vertex];
    // A normal without lean would give 0.5 for the sphere pair's first value, and the check below
    // would prove little.
    ASSERT_GT(std::abs(n.x), 0.01f);
    float pairs[4];
    // Skips 24 bytes of position and colours. A 40-byte vertex fills all four floats, a 32-byte
    // one only the first two, so the last two are read only in the larger case.
    std::memcpy(pairs, draw.data.data() + size_t{vertex} * c.vertexSize + 24, c.vertexSize - 24);
    // The divisor is the full column count, not one less: 2 / 4, not 2 / 3.
    EXPECT_FLOAT_EQ(pairs[0], 0.5f) << "column 2 of 4";
    EXPECT_FLOAT_EQ(pairs[1], 1.0f / 3.0f) << "row 1 of 3";
    if (c.vertexSize == 40) {
      // Maps a normal's component from -1..1 to 0..1, so 0 falls at the middle of the sphere map.
      EXPECT_FLOAT_EQ(pairs[2], (n.x + 1.0f) / 2.0f);
      EXPECT_FLOAT_EQ(pairs[3], (n.y + 1.0f) / 2.0f);
    }
    cache.Release(material);
  }
}

TEST_F(Renderers_Test, A_Rendered_Flag_Lies_Whole_Inside_The_Viewport) {
  Flag_effect flag(*driver, 4, 3, *display, "T.tga");
  flag.Render(0);
  driver->flush();
  const auto *draw = Last("Draw_Indexed_Primitive");
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->args[2], flag.Vertex_Count()) << "nothing clipped away";
  // Derived from the logged size, so the check holds for either vertex layout; x and y are the
  // first eight bytes in both.
  const size_t stride = draw->data.size() / flag.Vertex_Count();
  for (uint32_t i = 0; i < flag.Vertex_Count(); ++i) {
    float xy[2];
    std::memcpy(xy, draw->data.data() + i * stride, sizeof xy);
    EXPECT_GT(xy[0], 0.0f) << i;
    EXPECT_LT(xy[0], 640.0f) << i;
    EXPECT_GT(xy[1], 0.0f) << i;
    EXPECT_LT(xy[1], 480.0f) << i;
  }
}

}  // namespace renderers_test
