/*
 * Checks the particle stores a DirectX 8 driver makes for sprites, points and meshes by looking at
 * what they hand on: vertices and indices, recorded device calls, or mesh draws caught by a hook.
 * The fixture opens a 640 x 480 facade, borrows its driver and keeps the store under test in a
 * member, so that TearDown can release it while the driver still lives. Sprite tests call
 * Sprite_Store before Quad, which writes from that member. Tests that draw sprites or meshes also
 * set up a camera and a render context first, and take the camera off the driver at the end.
 */
#include "Engine_Fixture.h"

#include "v/Particle_system/Colour_fn.h"
#include "v/Particle_system/Constant_colour.h"
#include "v/Particle_system/DirectX_8/Meshes.h"
#include "v/Particle_system/DirectX_8/Particle_renderable.h"
#include "v/Particle_system/DirectX_8/Points.h"
#include "v/Particle_system/DirectX_8/Sprites.h"
#include "v/Particle_system/Force.h"
#include "v/Particle_system/Manager.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Mesh_cache.h"
#include "v/Structures/Render_context.h"
#include "v/Structures/Sprite.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace particle_renderables_test {

namespace {

using Particle_system::DirectX_8::Sprite_vertex;
using Particle_system::DirectX_8::Sprite_view;
using Particle_system::DirectX_8::Sprites;

// Half of the 640 x 480 mode that SetUp sets. The expected screen positions are worked out from
// these two numbers, so the mode and the constants must change together.
constexpr float HALF_WIDTH = 320.0f;
constexpr float HALF_HEIGHT = 240.0f;

// Comes as an owning pointer because the driver's create functions take the colour function over
// from the caller.
std::unique_ptr<Particle_system::Colour_fn> White() {
  return std::make_unique<Particle_system::Static_colour>(Particle_system::Constant_colour(Colour(0xFFFFFFFFu)));
}

// An entry is a scale followed by its key. With a single key there is nothing to blend with, so a
// particle's size does not change as it ages.
Particle_system::Scale_gradient One_Scale(const float scale) {
  return Particle_system::Scale_gradient(std::vector<Particle_system::Scale_gradient::Entry>{{scale, 0.0f}});
}

// A windowed facade at 640 x 480 on the recording device, and one sprite
// store of its driver drawing a small white page.
class Particle_renderables_Test : public Engine_Fixture {
 protected:
  // The option is set before the facade is built from it. A fatal failure in here keeps the test
  // body from running, but TearDown still runs, which is why it has to cope with a missing store.
  void SetUp() override {
    options.fullscreen.Set(0);
    facade = std::make_unique<Game_interface>(options, services, Take_System());
    ASSERT_TRUE(facade->Set_Display_Mode(640, 480));
    // Borrowed from the facade: the tests never delete it, and it must not be used once the facade
    // is gone.
    driver = dynamic_cast<DirectX_8::Driver *>(facade->Driver());
    ASSERT_NE(driver, nullptr);
    page.Allocate(16, 16, Pixel_format::Colour_32(true));
    page.Fill(0xFF);
  }
  // Runs before the fixture's members are destroyed, so the store goes while the facade and driver
  // still exist. The pointer is null when no store was made or when the test has released it
  // itself.
  void TearDown() override {
    if (store != nullptr) {
      store->Release();
    }
  }

  Sprites &Sprite_Store(const uint32_t capacity) {
    Sprite *sprite = facade->Load_Sprite_From_Bitmap(page, 1);
    EXPECT_NE(sprite, nullptr);
    std::unique_ptr<Particle_system::Colour_fn> colour = White();
    store = driver->create_particle_sprites(0, 10, colour, {}, capacity, &facade->Particle_manager(), *sprite,
                                            One_Scale(0.05f), 0.0f, 0.0f);
    EXPECT_NE(store, nullptr);
    // The create function takes the pointer by reference and empties it, which shows that the
    // store now owns the colour function.
    EXPECT_EQ(colour, nullptr);
    return dynamic_cast<Sprites &>(*store);
  }

  // A guard band reaches guard pixels past every edge (the device gives
  // the left and top ones as negative offsets).
  static Sprite_view View(const float seconds, const float guard = 0.0f) {
    Sprite_view view;
    view.halfWidth = HALF_WIDTH;
    view.halfHeight = HALF_HEIGHT;
    view.seconds = seconds;
    // With a guard of 60 the rectangle a square must stay inside runs from -60 to 700 across and
    // from -60 to 540 down, while the viewport itself stays 640 x 480.
    view.cull = Sprites::Cull_Rectangle(0.0f, 0.0f, 2 * HALF_WIDTH, 2 * HALF_HEIGHT, -guard, -guard, guard, guard);
    return view;
  }

  // The vertices written for one clip-space point of particle 0.
  std::vector<Sprite_vertex> Quad(const Sprite_view &view, const Vec4<float> &clip) {
    // Room for exactly one quad, four vertices and six indices. A sprite that is left out writes
    // nothing, so the result is then an empty vector and callers test its size before they index
    // it.
    uint8_t bytes[4 * sizeof(Sprite_vertex)] = {};
    uint16_t indices[6] = {};
    // The arguments name the first particle, a span holding its one clip-space point, the two
    // outputs and the number of the first vertex. The 8 does not matter here because the indices
    // are thrown away.
    const uint32_t written = dynamic_cast<Sprites &>(*store).Write_Quads(view, 0, {&clip, 1}, bytes, indices, 8);
    std::vector<Sprite_vertex> quad(written * 4);
    if (written > 0) {
      // The buffer is plain bytes with no promise of alignment for a vertex, so the vertices are
      // copied out rather than read through a cast pointer.
      std::memcpy(quad.data(), bytes, quad.size() * sizeof(Sprite_vertex));
    }
    return quad;
  }

  std::unique_ptr<Game_interface> facade;
  DirectX_8::Driver *driver = nullptr;
  Bitmap page;
  Particle_system::Particles *store = nullptr;
};

}  // namespace

// No particle is added here: Write_Quads reads the store's arrays by index, so filling slot 0 by
// hand is enough. The half side is the scale times half the viewport height, 0.1 * 240 = 24. The
// four corners lie that far from the centre along the axes, so at angle 0 the quad stands on its
// tip.
TEST_F(Particle_renderables_Test, A_Sprite_Quad_Turns_About_Its_Screen_Point_At_Its_Rate) {
  Sprites &sprites = Sprite_Store(5);
  sprites.scale[0] = 0.1f;  // a half side of 24 pixels at w = 1
  sprites.rate[0] = 1.0f;
  sprites.phase[0] = 0.0f;
  sprites.colour[0] = Colour(0x80FF2010u);
  const Vec4<float> centre{0.0f, 0.0f, 0.5f, 1.0f};  // the viewport's middle, (320, 240)

  const std::vector<Sprite_vertex> still = Quad(View(0.0f), centre);
  ASSERT_EQ(still.size(), 4u);
  // Angle 0: vertex 0 to the right, then round the square.
  const float expected[4][4] = {
      {344, 240, 1, 1}, {320, 264, 0, 1}, {296, 240, 0, 0}, {320, 216, 1, 0}};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(still[k].x, expected[k][0], 1e-3f);
    EXPECT_NEAR(still[k].y, expected[k][1], 1e-3f);
    EXPECT_EQ(still[k].u, expected[k][2]);
    EXPECT_EQ(still[k].v, expected[k][3]);
    EXPECT_FLOAT_EQ(still[k].z, 0.5f);
    EXPECT_FLOAT_EQ(still[k].rhw, 1.0f);
    EXPECT_EQ(still[k].diffuse, 0x80FF2010u);
    EXPECT_EQ(still[k].specular, 0u);
  }
  // A quarter of a second later it has turned a quarter: vertex 0 is at the top.
  const std::vector<Sprite_vertex> turned = Quad(View(0.25f), centre);
  ASSERT_EQ(turned.size(), 4u);
  // One turn a second for 0.25 s is a quarter turn. Screen y grows downwards, so the turn runs
  // against the clock: vertex 0 goes from (344, 240) to (320, 216), and vertex 1 goes from the
  // bottom to the place vertex 0 had.
  EXPECT_NEAR(turned[0].x, 320.0f, 1e-3f);
  EXPECT_NEAR(turned[0].y, 216.0f, 1e-3f);
  EXPECT_NEAR(turned[1].x, 344.0f, 1e-3f);
  EXPECT_NEAR(turned[1].y, 240.0f, 1e-3f);
  // Without a rate it keeps its first orientation.
  sprites.rate[0] = 0.0f;
  EXPECT_NEAR(Quad(View(0.25f), centre)[0].x, 344.0f, 1e-3f);
}

// The view is always one second on, so the rate is also the number of turns made. Whole turns must
// drop out: 1000.375 turns have to look like 0.375. An eighth of a turn, for example, puts vertex
// 0 at about (336.97, 223.03) and vertex 1 at about (336.97, 256.97).
TEST_F(Particle_renderables_Test, A_Sprite_Quad_Stands_At_Its_Angle_However_Far_And_Whichever_Way_It_Turned) {
  Sprites &sprites = Sprite_Store(5);
  sprites.scale[0] = 0.1f;  // a half side of 24 pixels at w = 1
  sprites.phase[0] = 0.0f;
  const Vec4<float> centre{0.0f, 0.0f, 0.5f, 1.0f};
  struct Case {
    float turns;  // after one second, at this rate
    float shownTurns;
  };
  // The two large values are exact floats, which lie 0.25 apart just below 2^22 and 0.5 apart from
  // there on. The last half turn is therefore lost to the limit in the code and not to rounding of
  // the literal.
  const Case cases[] = {
      {0.125f, 0.125f},   {0.3f, 0.3f},        {0.5f, 0.5f},   {0.7f, 0.7f},     {0.9f, 0.9f},
      {-0.3f, -0.3f},     {-1.6f, -1.6f},      {1000.375f, 0.375f},
      // Half turns are still told apart just below 2^22 turns; from there on
      // (and for what is not a number) the quad keeps its first orientation.
      {4194303.5f, 0.5f}, {4194304.5f, 0.0f},  {std::nanf(""), 0.0f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.turns);
    sprites.rate[0] = c.turns;
    const std::vector<Sprite_vertex> quad = Quad(View(1.0f), centre);
    ASSERT_EQ(quad.size(), 4u);
    // Worked out in double from the shown turns rather than from the rate, so the expected value
    // loses no precision for large rates and stays a number in the NaN case.
    const double angle = 2.0 * 3.14159265358979 * c.shownTurns;
    EXPECT_NEAR(quad[0].x, 320.0 + 24.0 * std::cos(angle), 1e-3);
    EXPECT_NEAR(quad[0].y, 240.0 - 24.0 * std::sin(angle), 1e-3);
    EXPECT_NEAR(quad[1].x, 320.0 + 24.0 * std::sin(angle), 1e-3);
    EXPECT_NEAR(quad[1].y, 240.0 + 24.0 * std::cos(angle), 1e-3);
  }
}

// A quad with first vertex b is drawn as (b+1, b+2, b+3) and (b+1, b+3, b). With a base of 100 the
// first quad uses 100 to 103 and the second 104 to 107. The base is needed because a run may be
// written behind vertices already in the batch. The result counts quads, not vertices.
TEST_F(Particle_renderables_Test, Quads_Take_Two_Triangles_Numbered_From_The_Batch_Base) {
  Sprites &sprites = Sprite_Store(5);
  sprites.scale[0] = sprites.scale[1] = 0.01f;
  // Both points are well inside the view, at (320, 240) and 480 across, with half sides of 2.4
  // pixels, so neither is left out and the numbering has no gap.
  const Vec4<float> clip[2] = {{0.0f, 0.0f, 0.5f, 1.0f}, {0.5f, 0.5f, 0.5f, 1.0f}};
  uint8_t bytes[8 * sizeof(Sprite_vertex)] = {};
  uint16_t indices[12] = {};
  ASSERT_EQ(sprites.Write_Quads(View(0.0f), 0, clip, bytes, indices, 100), 2u);
  const std::vector<uint16_t> expected{101, 102, 103, 101, 103, 100, 105, 106, 107, 105, 107, 104};
  EXPECT_EQ(std::vector<uint16_t>(indices, indices + 12), expected);
}

TEST_F(Particle_renderables_Test, Sprites_Are_Kept_Or_Left_Out_At_The_Edges_Of_The_View) {
  Sprites &sprites = Sprite_Store(5);
  // A half side of 30 pixels at w = 1: 0.125 viewport half-heights.
  sprites.scale[0] = 0.125f;
  // The centre's screen x is (x + 1) * 320: whole multiples of 5 pixels
  // are exact.
  const auto at_x = [](const float screenX) { return screenX / HALF_WIDTH - 1.0f; };
  // A sprite is kept when w is positive, z lies from 0 to w, the whole square fits the rectangle
  // widened by the guard, and the square reaches the viewport. Touching an edge counts as inside.
  // With a guard of 60, a centre at -30 spans -60 to 0 and is kept; at -35 it spans -65 to -5 and
  // is not. A guard of 100 would hold that second square, but none of it could be seen.
  const struct {
    const char *what;
    Vec4<float> clip;
    float guard;
    bool kept;
  } cases[] = {
      {"square's left edge on the viewport's", {at_x(30.0f), 0.0f, 0.5f, 1.0f}, 0.0f, true},
      {"square over the left edge", {at_x(25.0f), 0.0f, 0.5f, 1.0f}, 0.0f, false},
      {"square's right edge on the viewport's", {at_x(610.0f), 0.0f, 0.5f, 1.0f}, 0.0f, true},
      {"square over the right edge", {at_x(615.0f), 0.0f, 0.5f, 1.0f}, 0.0f, false},
      {"behind the camera", {0.0f, 0.0f, -0.5f, -1.0f}, 0.0f, false},
      {"on the camera plane", {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false},
      {"before the near plane", {0.0f, 0.0f, -0.01f, 1.0f}, 0.0f, false},
      {"on the near plane", {0.0f, 0.0f, 0.0f, 1.0f}, 0.0f, true},
      {"on the far plane", {0.0f, 0.0f, 1.0f, 1.0f}, 0.0f, true},
      {"beyond the far plane", {0.0f, 0.0f, 1.01f, 1.0f}, 0.0f, false},
      {"crossing the edge inside the guard band", {at_x(10.0f), 0.0f, 0.5f, 1.0f}, 60.0f, true},
      {"from the guard band's edge to the viewport's", {at_x(-30.0f), 0.0f, 0.5f, 1.0f}, 60.0f, true},
      {"square over the guard band's edge", {at_x(-35.0f), 0.0f, 0.5f, 1.0f}, 60.0f, false},
      {"square in the band wholly left of the viewport", {at_x(-35.0f), 0.0f, 0.5f, 1.0f}, 100.0f, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Quad(View(0.0f, c.guard), c.clip).size(), c.kept ? 4u : 0u);
  }
}

TEST_F(Particle_renderables_Test, Six_Hundred_Sprites_Go_To_The_Batches_In_Runs_Of_Two_Hundred_And_Fifty) {
  // Three cases of the run length: a store of 500 gives 250, the smallest store still gets 1
  // rather than 0, and a huge one is held at MAX_BATCH.
  EXPECT_EQ(Sprites::Batch_Size(500), 250u);
  EXPECT_EQ(Sprites::Batch_Size(1), 1u);
  EXPECT_EQ(Sprites::Batch_Size(100000), Sprites::MAX_BATCH);

  Sprites &sprites = Sprite_Store(600);
  Camera camera(options);
  // The camera, the open frame and the updated projection have to be in place before the store
  // draws.
  driver->Set_Current_Camera(&camera);
  ASSERT_TRUE(driver->begin_frame());
  camera.Update_Projection(*driver);
  Render_context context;
  context.driver = driver;
  context.camera = &camera;
  context.halfViewportWidth = HALF_WIDTH;
  context.halfViewportHeight = HALF_HEIGHT;
  for (uint32_t i = 0; i < 600; ++i) {
    sprites.Add(context, {0.01f * static_cast<float>(i % 20), 0.0f, 20.0f}, {0.0f, 0.0f, 0.0f}, 0.0f);
  }
  ASSERT_EQ(sprites.Count(), 600u);
  // Nothing is integrated in this test, so the scales, which Integrate would work out, are set by
  // hand.
  for (uint32_t i = 0; i < 600; ++i) {
    sprites.scale[i] = 0.01f;
  }
  // One behind the camera is left out of its run.
  sprites.positionZ[599] = -20.0f;
  // Forgets the calls made while setting up, so the calls found below come from this draw alone.
  log->Clear();
  sprites.Draw(context);
  // A batch that is not full is still waiting after Draw, so it has to be flushed before the log
  // is read.
  driver->flush();
  std::vector<uint32_t> triangles;
  for (const platform::Recorded_Call *call : log->Find("Draw_Indexed_Primitive")) {
    // The fifth argument of DrawIndexedPrimitive in Direct3D 8 is the number of primitives. Two
    // runs of 250 quads give 500 triangles each, and the last 100 sprites less the one behind the
    // camera give 99 * 2 = 198.
    triangles.push_back(call->args[4]);
  }
  // The second run finds the first batch full and draws it.
  EXPECT_EQ(triangles, (std::vector<uint32_t>{500, 500, 198}));
  driver->end_frame();
  // The camera is a local of this test while the driver belongs to the fixture, so the driver must
  // let go of it before it is destroyed.
  driver->Set_Current_Camera(nullptr);
}

TEST_F(Particle_renderables_Test, Points_Are_Made_And_Draw_Nothing) {
  std::unique_ptr<Particle_system::Colour_fn> colour = White();
  // Room for 3 particles is asked for and room for 5 is given; the second argument is the maximum
  // age in seconds.
  store = driver->create_particle_points(1, 2, colour, {}, 3, &facade->Particle_manager());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->Capacity(), 5u);
  EXPECT_EQ(store->Maximum_Age(), 2.0f);
  Render_context context;
  context.driver = driver;
  store->Add(context, {0.0f, 0.0f, 10.0f}, {0.0f, 1.0f, 0.0f}, 0.0f);
  log->Clear();
  store->Draw(context);
  driver->flush();
  EXPECT_TRUE(log->Find("Draw_Indexed_Primitive").empty());
  // Without a colour function there is no store.
  std::unique_ptr<Particle_system::Colour_fn> none;
  // The result is not kept in the fixture's member, which still holds the first store for TearDown
  // to release.
  EXPECT_EQ(driver->create_particle_points(1, 2, none, {}, 3, &facade->Particle_manager()), nullptr);
}

namespace {

// What the mesh draw was given, per particle.
struct Mesh_draw_call {
  // The fields are copied at the moment of the draw, because the same renderable is filled again
  // for the next particle and would later show only its last state.
  const Renderable *renderable;
  const Animation_resource *model;
  Vec3<float> position;
  float pitch;
  float heading;
  Vec3<float> scale;
  uint32_t ambient;
  uint32_t flags;
};
// Lives outside the test because the hook's arguments leave no room for a place to record to. The
// test empties it before drawing.
std::vector<Mesh_draw_call> meshDraws;

Colour Record_Mesh_Draw(Renderable &renderable, const Mesh &, Render_context &) {
  meshDraws.push_back({&renderable, renderable.Model(), renderable.position, renderable.pitch,
                       renderable.heading, renderable.Scale(), renderable.ambient.argb, renderable.Flags()});
  return renderable.ambient;
}

}  // namespace

TEST_F(Particle_renderables_Test, Mesh_Particles_Are_Drawn_In_Turn_On_The_One_Shared_Renderable) {
  Mesh_cache meshes;
  Animation_cache animations(meshes, true);
  // The test keeps no reference of its own: the two counted below belong to the store and to the
  // model made from the mesh.
  auto *mesh = new Mesh_handle{1, std::make_unique<Mesh>(), 0};
  std::unique_ptr<Particle_system::Colour_fn> colour = White();
  store = driver->create_particle_meshes(0, 10, colour, {}, 5, &facade->Particle_manager(), animations, *mesh,
                                         One_Scale(2.0f), 0.5f, 0.0f);
  ASSERT_NE(store, nullptr);
  auto &meshStore = dynamic_cast<Particle_system::DirectX_8::Meshes &>(*store);
  ASSERT_NE(meshStore.Model(), nullptr);
  EXPECT_EQ(mesh->referenceCount, 2u);  // the store's and the model's

  Camera camera(options);
  driver->Set_Current_Camera(&camera);
  camera.Update_Projection(*driver);
  Render_context context;
  context.driver = driver;
  context.camera = &camera;
  context.time = 1000;
  meshStore.Add(context, {1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 0.0f}, 0.0f);
  meshStore.Add(context, {4.0f, 5.0f, 6.0f}, {0.0f, 0.0f, 0.0f}, 0.0f);
  meshStore.Integrate(context, 0.0f);  // sizes them
  // Fixed values replace the random ones the particle was born with. At a time of 1000 ms the
  // pitch is then (1 + 0.5) s * 0.5 turns a second = 0.75 turns, about 4.712 radians; the phase is
  // added to the seconds, not to the turns.
  meshStore.rate[1] = 0.5f;
  meshStore.secondRate[1] = 0.0f;
  meshStore.phase[1] = 0.5f;
  meshStore.colour[1] = Colour(0x40102030u);

  // The hook is static and outlasts this test, so it is set just around the draw, with no
  // assertion between that could return early and leave it in place.
  Renderable::meshDraw = Record_Mesh_Draw;
  meshDraws.clear();
  meshStore.Draw(context);
  Renderable::meshDraw = nullptr;

  Particle_system::DirectX_8::Particle_renderable &shared = Particle_system::DirectX_8::Particle_renderable::Shared();
  ASSERT_EQ(meshDraws.size(), 2u);
  for (const Mesh_draw_call &call : meshDraws) {
    EXPECT_EQ(call.renderable, &shared);
    EXPECT_EQ(call.model, meshStore.Model());
    EXPECT_EQ(call.scale, (Vec3<float>{2.0f, 2.0f, 2.0f}));
    EXPECT_EQ(call.flags & (Renderable::DRAW_CHILDREN | Renderable::LIT), 0u);
  }
  EXPECT_EQ(meshDraws[0].position, (Vec3<float>{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(meshDraws[1].position, (Vec3<float>{4.0f, 5.0f, 6.0f}));
  EXPECT_EQ(meshDraws[1].ambient, 0x40102030u);
  // Pitch turns at the first rate from the particle's phase; the second
  // rate (0 here) turns the heading.
  EXPECT_NEAR(meshDraws[1].pitch, (1.0f + 0.5f) * 6.2831855f * 0.5f, 1e-4f);
  EXPECT_EQ(meshDraws[1].heading, 0.0f);
  // The model is taken off again.
  EXPECT_EQ(shared.Model(), nullptr);

  // Released here and not in TearDown, because the mesh and animation caches are locals that end
  // with this test. The null keeps TearDown from releasing the store a second time.
  store->Release();
  store = nullptr;
  driver->Set_Current_Camera(nullptr);
}

}  // namespace particle_renderables_test
