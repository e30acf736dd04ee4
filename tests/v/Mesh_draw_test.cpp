/*
 * Tests how a model becomes screen vertices, fog words and pick offers, from the plain functions
 * for level, light and fog up to whole frames through a recording driver. The fixture places one
 * hand-made triangle ten units in front of a camera that stays at the origin. Draw_Frame steps the
 * camera, fills the context, renders and flushes; Batches then reads the logged draw calls back as
 * vertices, while picks arrive through a static hook in offeredPicks. Both records grow during a
 * test, so a second frame's results follow the first's.
 */
#include "Driver_Fixture.h"
#include "Scene_Fixtures.h"
#include "Texture_Files.h"

#include "core/Normal_Palette.h"
#include "platform/Registry.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Rasteriser/DirectX_8/Sky.h"
#include "v/Structures/Atmosphere.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Lighting.h"
#include "v/Structures/Mesh_draw.h"
#include "v/Structures/Render_context.h"
#include "v/Structures/Renderable.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace mesh_draw_test {

using namespace scene_fixtures;

namespace {

// Asks for the pick it is told to, from the origin looking along +z.
class Picking_camera : public Camera {
 public:
  using Camera::Camera;
  uint32_t mode = NO_PICK;
  // Left, top, right and bottom as fractions of the view, with y growing downwards: {0, 0, 1, 1}
  // is the whole view and (0.5, 0.5) its middle.
  float rectangle[4] = {0.0f, 0.0f, 0.0f, 0.0f};

 protected:
  // Does nothing, so the camera stays put and the tests can work out screen positions from world
  // coordinates alone.
  void update(uint32_t) override {}
  uint32_t pick_request(float (&out)[4]) override {
    std::copy(std::begin(rectangle), std::end(rectangle), out);
    return mode;
  }
};

// One upright triangle of corners (-1, 0), (1, 0), (0, 2) in the plane z = 0,
// with a second, empty level for far away. Its material is set by the test.
class Triangle_model {
 public:
  // Builds a mesh with one vertex list of point, normal and coordinate indices, and in each level
  // one group of material, vertex count and faces. The handle owns the mesh, while the bundle
  // holds a plain pointer to the handle, so this object must outlive whatever uses its resource.
  Triangle_model() {
    handle.mesh = std::make_unique<Mesh>();
    Mesh &m = *handle.mesh;
    m.points = {{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}};
    // The second vector is the size, not the far corner: x runs from -1 to 1.
    m.box = {{-1.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 0.0f}};
    // The bottom corners lie the square root of 2, about 1.414, from the centre, so 1.5 encloses
    // the triangle and leaves room beside the box for the pick test to aim at.
    m.sphere = {{0.0f, 1.0f, 0.0f}, 1.5f};
    m.normalCount = 1;
    // The three vertices share this one code, which selects Normal_Palette[0]; the sky test aims
    // its light along that same entry.
    m.normalCodes = {0};
    m.materials.push_back({0, "T.tga", "T.tga", false});
    m.textureCoordinateSets.push_back({{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}});
    m.vertexLists.push_back({{0, 1, 2}, {0, 0, 0}, {0, 1, 2}});
    Mesh_level near;
    near.pointCount = 3;
    near.normalCount = 1;
    near.groups.push_back({0, 3, {{0, 1, 2}}});
    Mesh_level far;
    // Low enough that the tests reach the empty level at distances of 5 and 200.
    far.threshold = 1.0f;
    far.groups.push_back({0, 0, {}});
    m.levels = {near, far};
    resource.bundle = std::make_unique<Animation_bundle>();
    resource.bundle->mesh = &handle;
  }
  Mesh &Get() { return *handle.mesh; }
  Animation_resource *Resource() { return &resource; }

 private:
  Mesh_handle handle;
  Animation_resource resource;
};

// A vertex as the renderers batch it.
struct Drawn {
  // Batches copies raw vertex bytes over this struct, so the order and the 32-byte size have to
  // match what the renderer writes.
  float x, y, z, w;
  uint32_t diffuse, specular;
  float u, v;
};

// Fractions passed to the pick hook, in order. The hook is a lambda without captures, so it needs
// a variable outside the fixture; that variable outlives a test, which is why SetUp empties it.
std::vector<float> offeredPicks;

class Mesh_draw_Test : public Driver_Fixture {
 protected:
  // The textures are written first because the materials are fetched from them, and the driver is
  // made before the material cache is used. The camera is set and the frame begun here, so a test
  // can call Draw_Frame straight away.
  void SetUp() override {
    ASSERT_TRUE(files.Mounted());
    files.Write_Tga("T.tga", 8, 8, 0x808080);
    files.Write_Tga("U.tga", 8, 8, 0x404040);
    driver = &Make_Driver();
    ASSERT_TRUE(driver->begin_frame());
    driver->Set_Current_Camera(&camera);
    Mesh_draw::Install();
    Mesh_draw::pickOffer = [](Viewport *, Renderable &, const float fraction) { offeredPicks.push_back(fraction); };
    offeredPicks.clear();
    atmosphere.Set_Fog_Range(1.0f, 350.0f);
    triangle.Get().materials[0].material = Material("T.tga");
    model.Set_Model(triangle.Resource(), 0);
    // Lowering the model by 1 puts the sphere's centre (0, 1, 0) on the view axis at depth 10.
    model.set_position({0.0f, -1.0f, 10.0f}, 0);
  }
  // Undoes the static hooks, which would otherwise carry over into the next test, and takes the
  // camera away from the driver before this fixture's members are destroyed. The driver is still
  // null if SetUp stopped before making it, since gtest runs TearDown even then.
  void TearDown() override {
    if (driver != nullptr) {
      driver->Set_Current_Camera(nullptr);
    }
    Renderable::meshDraw = nullptr;
    Mesh_draw::pickOffer = nullptr;
    for (Mesh_material &record : triangle.Get().materials) {
      display->Materials().Release(record.material);
    }
  }

  // Takes a reference to the material; storing it in a mesh record hands it to TearDown, which
  // releases the material of each record.
  Cached_material *Material(const std::string &name) {
    return display->Materials().Get_By_Base_Name(name, false, false, true, true, nullptr, 0, 0, 0, nullptr, 1);
  }

  // One frame of the camera with the pick asked for, then the model drawn
  // and its batches flushed.
  void Draw_Frame(const uint32_t mode, const std::array<float, 4> &rectangle) {
    // The request must be in place before the camera steps, and the camera must have stepped
    // before the driver updates its projection from it.
    camera.mode = mode;
    std::copy(rectangle.begin(), rectangle.end(), camera.rectangle);
    camera.Frame_Step(0);
    driver->Update_Camera_Projection();
    context.camera = &camera;
    context.driver = driver;
    context.lighting = &light;
    context.atmosphere = &atmosphere;
    // Half of a 640 by 480 viewport, so the view axis lands on pixel (320, 240).
    context.halfViewportWidth = 320.0f;
    context.halfViewportHeight = 240.0f;
    model.render(context);
    driver->flush();
  }

  // The vertices of each batch drawn so far, in order.
  std::vector<std::vector<Drawn>> Batches() const {
    std::vector<std::vector<Drawn>> out;
    for (const platform::Recorded_Call *draw : log->Find("Draw_Indexed_Primitive")) {
      // The log holds bytes, so a batch of three vertices is 96 bytes divided by 32.
      std::vector<Drawn> &batch = out.emplace_back(draw->data.size() / sizeof(Drawn));
      std::memcpy(batch.data(), draw->data.data(), batch.size() * sizeof(Drawn));
    }
    return out;
  }

  Texture_Files files;
  DirectX_8::Driver *driver = nullptr;
  Picking_camera camera{options};
  Default_lighting light{Colour(0x00808080u)};
  Atmosphere atmosphere{options};
  Render_context context;
  Triangle_model triangle;
  // Declared after the triangle, so it is destroyed first and never outlives the resource it was
  // given.
  Renderable model;
};

}  // namespace

// A threshold is an inclusive lower bound: 10 takes level 1, 19.99 still does, and 20 takes level
// 2. Beyond the last threshold the last level stays in use.
TEST(Mesh_levels, A_Distance_At_A_Threshold_Takes_That_Level_And_Just_Under_It_The_One_Before) {
  Mesh mesh;
  mesh.levels.resize(3);
  mesh.levels[0].threshold = 1000.0f;  // never read
  mesh.levels[1].threshold = 10.0f;
  mesh.levels[2].threshold = 20.0f;
  struct Case {
    float distance;
    uint32_t level;
  } cases[] = {{0.0f, 0}, {9.999f, 0}, {10.0f, 1}, {19.99f, 1}, {20.0f, 2}, {1e9f, 2}};
  for (const Case &c : cases) {
    EXPECT_EQ(Mesh_draw::Choose_Level(mesh, c.distance), c.level) << c.distance;
  }
  // A single level leaves no threshold to compare, so the distance no longer matters.
  mesh.levels.resize(1);
  EXPECT_EQ(Mesh_draw::Choose_Level(mesh, 50.0f), 0u);
}

// The light is scaled by the dot product of normal and direction, held at zero for normals facing
// away, and added to the base per channel. Normals are not brought to unit length: (0, 0.5, 0)
// gives 0.5, so red becomes 200 + 50 = 250, or 0xFA.
TEST(Mesh_lighting, Light_Along_A_Normal_Adds_Its_Colour_Capped_At_255) {
  const std::vector<Vec3<float>> normals = {{0, 1, 0}, {0, -1, 0}, {0, 0.5f, 0}};
  std::vector<Colour> out(3);
  Mesh_draw::Light_Vertices(out, normals, Colour(0x00C80A00u), Colour(0x00646464u), {0, 1, 0});
  EXPECT_EQ(out[0].argb, 0x00FF6E64u) << "200 + 100 saturates; 10 + 100; 0 + 100";
  EXPECT_EQ(out[1].argb, 0x00C80A00u) << "facing away: the base colour";
  EXPECT_EQ(out[2].argb, 0x00FA3C32u) << "half the light added";
}

// With a range of 1 to 350 the factor falls from full at 174.5 to zero at 349. At 261.75 it is
// (349 - 261.75) / 174.5 = 0.5, and 127.5 rounds up to 0x80; at 10 and 400 it is clamped to 255
// and 0.
TEST(Mesh_fog, The_Fog_Factor_Rides_In_The_Top_Byte) {
  platform::Registry registry;
  Engine_options options{registry};
  Atmosphere atmosphere(options);
  atmosphere.Set_Fog_Range(1.0f, 350.0f);
  EXPECT_EQ(Mesh_draw::Fog_Word(atmosphere, 10.0f), 0xFF000000u);
  EXPECT_EQ(Mesh_draw::Fog_Word(atmosphere, 261.75f), 0x80000000u);
  EXPECT_EQ(Mesh_draw::Fog_Word(atmosphere, 400.0f), 0u);
}

TEST_F(Mesh_draw_Test, A_Model_In_View_Is_Batched_On_Screen_With_Its_Fog_And_Light) {
  Draw_Frame(Camera::NO_PICK, {});
  std::vector<std::vector<Drawn>> batches = Batches();
  ASSERT_EQ(batches.size(), 1u);
  ASSERT_EQ(batches[0].size(), 3u);
  EXPECT_EQ(batches[0][0].specular, 0xFF000000u) << "near: no fog";
  EXPECT_EQ(batches[0][0].diffuse, 0x00FFFFFFu) << "unlit: its own colour";
  // The apex (0, 1) at depth 10 lies above the middle of the screen.
  EXPECT_NEAR(batches[0][2].x, 320.0f, 0.01f);
  // Screen y grows downwards. The apex sits at world y = 1 and so above pixel 240, the bottom
  // corners at world y = -1 and so below it.
  EXPECT_LT(batches[0][2].y, 240.0f);
  EXPECT_GT(batches[0][0].y, 240.0f);
  EXPECT_FLOAT_EQ(batches[0][2].u, 0.5f);
  EXPECT_EQ(context.drawChildren, 1u);
  model.Set_Flag(Renderable::LIT, true);
  model.set_position({0.0f, -1.0f, 300.0f}, 0);
  Draw_Frame(Camera::NO_PICK, {});
  // The log still holds the first frame, so the lit and fogged batch is the second one.
  batches = Batches();
  ASSERT_EQ(batches.size(), 2u);
  ASSERT_EQ(batches[1].size(), 3u);
  EXPECT_EQ(batches[1][1].diffuse, 0x00808080u);
  EXPECT_EQ(batches[1][1].specular, 0x48000000u) << "300 units away: (349 - 300) / 174.5 of 255";
}

// The light is aimed once along the triangle's normal and once against it. Facing it, a channel
// becomes 128 + 100 * 255 / 256 = 227.6, cut to 227, which is 0xE3.
TEST_F(Mesh_draw_Test, The_Skys_Light_Brightens_The_Faces_Turned_Towards_It) {
  const Vec3<float> normal = Normal_Palette[0];
  Sky towards(Colour(0u), normal, Colour(0x00646464u));
  Sky away(Colour(0u), {-normal.x, -normal.y, -normal.z}, Colour(0x00646464u));
  model.Set_Flag(Renderable::LIT, true);
  context.sky = &towards;
  Draw_Frame(Camera::NO_PICK, {});
  context.sky = &away;
  Draw_Frame(Camera::NO_PICK, {});
  const std::vector<std::vector<Drawn>> batches = Batches();
  ASSERT_EQ(batches.size(), 2u);
  // 128 from the lighting, plus 100 scaled by the full intensity (255 / 256).
  EXPECT_EQ(batches[0][0].diffuse, 0x00E3E3E3u);
  EXPECT_EQ(batches[1][0].diffuse, 0x00808080u) << "facing away: the base colour";
}

TEST_F(Mesh_draw_Test, Each_Material_Gets_One_Batch_Of_Its_Groups_Vertices) {
  // A second vertex list of four vertices with its own texture, and a third
  // sharing the first one's material.
  Mesh &mesh = triangle.Get();
  mesh.materials.push_back({0, "U.tga", "U.tga", false, Material("U.tga")});
  // The fourth vertex repeats point 0, so the list is longer than the mesh's three points while
  // its indices stay in range.
  mesh.vertexLists.push_back({{0, 1, 2, 0}, {0, 0, 0, 0}, {0, 1, 2, 0}});
  mesh.vertexLists.push_back({{2, 1, 0}, {0, 0, 0}, {2, 1, 0}});
  mesh.levels[0].groups.push_back({1, 4, {{0, 1, 2}, {1, 2, 3}}});
  mesh.levels[0].groups.push_back({0, 3, {{0, 1, 2}}});
  // Gives the far level a group for each of the three vertex lists, as the near level has.
  mesh.levels[1].groups.resize(3);
  Draw_Frame(Camera::NO_PICK, {});
  const std::vector<std::vector<Drawn>> batches = Batches();
  ASSERT_EQ(batches.size(), 2u);
  // The groups have 3, 4 and 3 vertices. The two sharing a material merge into a batch of 6 and
  // the other stays at 4; the order of the two batches is left open.
  EXPECT_EQ(batches[0].size() + batches[1].size(), 10u);
  EXPECT_TRUE(batches[0].size() == 6u || batches[1].size() == 6u) << "the shared material's two groups together";
}

// The pick covers the whole view, so a model that was drawn would also be offered. An empty list
// therefore shows that culling and the empty level both stop the pick as well as the drawing.
TEST_F(Mesh_draw_Test, A_Model_Out_Of_View_Or_On_An_Empty_Level_Draws_Nothing_And_Is_Not_Picked) {
  model.set_position({0.0f, 0.0f, -10.0f}, 0);
  auto *child = new Renderable;
  model.add_child(child);
  Draw_Frame(Camera::PICK_VOLUME, {0.0f, 0.0f, 1.0f, 1.0f});
  EXPECT_TRUE(Batches().empty());
  EXPECT_TRUE(offeredPicks.empty());

  // With levels of detail on, far enough away for the empty level.
  model.set_position({0.0f, -1.0f, 200.0f}, 0);
  context.levelOfDetailFactor = 1.0f;
  Draw_Frame(Camera::PICK_VOLUME, {0.0f, 0.0f, 1.0f, 1.0f});
  EXPECT_TRUE(Batches().empty());
  EXPECT_TRUE(offeredPicks.empty());
  context.levelOfDetailFactor = 0.0f;
  Draw_Frame(Camera::PICK_VOLUME, {0.0f, 0.0f, 1.0f, 1.0f});
  EXPECT_EQ(Batches().size(), 1u) << "without levels of detail the nearest level";
}

// The tests narrow step by step: sphere, then box, then triangles. A step that rejects the model
// offers nothing, so the size of offeredPicks stays the same; it is checked after each frame
// because the list is not cleared in between.
TEST_F(Mesh_draw_Test, Picks_By_Sphere_By_Box_And_By_Triangles) {
  // The whole view holds the whole sphere: picked without measuring.
  Draw_Frame(Camera::PICK_VOLUME, {0.0f, 0.0f, 1.0f, 1.0f});
  ASSERT_EQ(offeredPicks.size(), 1u);
  EXPECT_EQ(offeredPicks[0], 1.0f);
  // Far off to the side: the sphere is outside.
  Draw_Frame(Camera::PICK_VOLUME, {0.0f, 0.0f, 0.02f, 0.02f});
  EXPECT_EQ(offeredPicks.size(), 1u);
  // Through the sphere beside the triangle's box (world x 1.1, y 0.8).
  Draw_Frame(Camera::PICK_VOLUME, {0.5834f, 0.4152f, 0.5874f, 0.4192f});
  EXPECT_EQ(offeredPicks.size(), 1u) << "the box lies beyond a side of the pick volume";
  // Precisely through the triangle's middle at depth 10.
  Draw_Frame(Camera::PICK_PRECISE, {0.499f, 0.499f, 0.501f, 0.501f});
  ASSERT_EQ(offeredPicks.size(), 2u);
  // The fraction counts from depth 1 over a span of 349, so a hit at depth 10 gives (10 - 1) /
  // 349, about 0.026.
  EXPECT_NEAR(offeredPicks[1], 9.0f / 349.0f, 1e-5f);
  // Precisely through the box but beside the triangle (x 0.8, y 1.6 of it).
  const float x = 0.5f + 0.5f * 0.8f / (10.0f * std::tan(0.45f) / 0.75f);
  // World y is 1.6 - 1 = 0.6 because the model is lowered by 1. At height 1.6 the triangle is only
  // 0.2 wide to either side, so x = 0.8 misses it but stays inside the box.
  const float y = 0.5f - 0.5f * 0.6f / (10.0f * std::tan(0.45f));
  Draw_Frame(Camera::PICK_PRECISE, {x - 0.001f, y - 0.001f, x + 0.001f, y + 0.001f});
  EXPECT_EQ(offeredPicks.size(), 2u) << "no triangle hit";
  model.Set_Flag(Renderable::PICK_BY_BOX, true);
  Draw_Frame(Camera::PICK_PRECISE, {x - 0.001f, y - 0.001f, x + 0.001f, y + 0.001f});
  ASSERT_EQ(offeredPicks.size(), 3u) << "picked by its box";
  // A pick by box measures no depth and offers 1, as the pick by whole sphere does.
  EXPECT_EQ(offeredPicks[2], 1.0f);
  // The box flag is still set and the rectangle is back on the middle, so only the cleared target
  // flag can prevent this pick.
  model.Set_Flag(Renderable::PICK_TARGET, false);
  Draw_Frame(Camera::PICK_PRECISE, {0.499f, 0.499f, 0.501f, 0.501f});
  EXPECT_EQ(offeredPicks.size(), 3u) << "not a pick target";
}

TEST_F(Mesh_draw_Test, The_Shadow_Outline_Holds_The_Placed_Triangles_Of_The_Level_And_Skips_Thin_Ones) {
  Mesh &mesh = triangle.Get();
  mesh.points.push_back({5.0f, 5.0f, 5.0f});
  mesh.levels[0].pointCount = 4;
  // Only the point list grows, since the outline needs positions and neither normals nor
  // coordinates.
  mesh.vertexLists[0].points.push_back(3);
  mesh.levels[0].groups[0].vertexCount = 4;
  mesh.levels[0].groups[0].faces.push_back({0, 3, 3});  // two corners in one place
  Matrix3x4_template<float> matrix = Matrix3x4_template<float>::Identity;
  matrix.m[0][3] = 10.0f;
  std::vector<std::array<Vec3<float>, 3>> outline;
  mesh.Shadow_Outline(outline, 0.0f, matrix);
  ASSERT_EQ(outline.size(), 1u);
  // The matrix moves by 10 in x, so the corner at -1 lands on 9.
  EXPECT_EQ(outline[0][0].x, 9.0f);
  EXPECT_EQ(outline[0][2].y, 2.0f);
  outline.clear();
  mesh.Shadow_Outline(outline, 5.0f, matrix);
  EXPECT_TRUE(outline.empty()) << "far away: the empty level";
}

TEST_F(Mesh_draw_Test, A_Far_Model_Draws_Its_Coarser_Level_While_Levels_Of_Detail_Are_On) {
  // The far level (nothing to draw) from 60 units in front of the camera.
  triangle.Get().levels[1].threshold = 60.0f;
  struct Case {
    int32_t enableLod;
    float depth;
    size_t batches;
  } cases[] = {{1, 30.0f, 1}, {1, 100.0f, 0}, {0, 100.0f, 1}};
  for (const Case &c : cases) {
    options.enable_lod = c.enableLod;
    // Read again after each change of the option, because the context keeps the factor it was
    // given.
    context.levelOfDetailFactor = display->Lod_Factor();
    EXPECT_EQ(context.levelOfDetailFactor > 0.0f, c.enableLod != 0);
    // Batches pile up over the cases, so each case compares against the count before its own
    // frame.
    const size_t before = Batches().size();
    model.set_position({0.0f, -1.0f, c.depth}, 0);
    Draw_Frame(Camera::NO_PICK, {});
    EXPECT_EQ(Batches().size() - before, c.batches) << "lod " << c.enableLod << " at " << c.depth;
  }
}

}  // namespace mesh_draw_test
