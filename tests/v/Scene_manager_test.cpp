#include "Engine_Fixture.h"
#include "Texture_Files.h"

#include "platform/Registry.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Game_view.h"
#include "v/Structures/Ground_heights.h"
#include "v/Structures/Ground_scene_node.h"
#include "v/Structures/Renderable.h"
#include "v/Structures/Scene_manager.h"
#include "v/Rasteriser/DirectX_8/Sky.h"
#include "v/Structures/Scene_manager_landscape.h"
#include "v/Structures/Scene_pass.h"
#include "v/Structures/Scene_root.h"
#include "v/Structures/Sprite_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace scene_manager_test {

namespace {

// Answers from a plane at height 3 (5 with water) and records the pick.
class Plane_landscape : public Scene_manager_landscape, public Ground_heights {
 public:
  // The flag belongs to the test and is set by the destructor, so a test can tell whether the
  // scene deleted a landscape it does not own.
  explicit Plane_landscape(bool &gone) : gone(gone) {}
  ~Plane_landscape() override { gone = true; }
  bool Contains(float, float) const override { return true; }
  float Height_At(float, float) const override { return 3.0f; }
  // The two heights differ so that a test can see whether the water was asked for.
  float Height_At(const bool water, float, float) const override { return water ? 5.0f : 3.0f; }
  // Puts the screen position into x and z of the hit, so a test can read back what reached the
  // landscape. A negative x is a miss, but the hit is written even then, so callers must go by the
  // result.
  bool Ray_Pick_Through_Camera(const float screenX, const float screenY, const Camera &camera, const float aspect,
                               Vec3<float> &hit) const override {
    pickedWith = &camera;
    pickedAspect = aspect;
    hit = {screenX, 3.0f, screenY};
    return screenX >= 0.0f;
  }
  std::unique_ptr<Ground_scene_node> Make_Scene_Node() override { return std::make_unique<Ground_scene_node>(*this); }
  bool &gone;
  // Mutable because picking is const and still has to note its arguments.
  mutable const Camera *pickedWith = nullptr;
  mutable float pickedAspect = 0.0f;
};

class Scene_manager_Test : public testing::Test {
 protected:
  platform::Registry registry;
  Engine_options options{registry};
  Camera camera{options};
};

// With no landscape the height is 0 and a pick leaves the caller's point as it was, which the
// starting value of 7 makes visible.
TEST_F(Scene_manager_Test, Without_A_Landscape_There_Is_No_Height_And_No_Pick) {
  Scene_manager scene(options, 0);
  float point[3] = {7.0f, 7.0f, 7.0f};
  EXPECT_EQ(scene.Height_At(1.0f, 2.0f), 0.0f);
  EXPECT_FALSE(scene.Pick(0.0f, 0.0f, point, camera));
  EXPECT_EQ(point[0], 7.0f);
  EXPECT_FALSE(scene.Attach_Landscape(nullptr));
  EXPECT_EQ(scene.Get_Landscape(), nullptr);
}

TEST_F(Scene_manager_Test, An_Attached_Landscape_Answers_Heights_With_Water_And_Picks_Through_The_Camera) {
  bool gone = false;
  // Declared outside the scene's scope, so that the flag can be checked after the scene is
  // destroyed.
  Plane_landscape landscape(gone);
  {
    Scene_manager scene(options, 0);
    ASSERT_TRUE(scene.Attach_Landscape(&landscape));
    EXPECT_EQ(scene.Height_At(1.0f, 2.0f), 5.0f) << "lake surfaces count";
    float point[3] = {};
    ASSERT_TRUE(scene.Pick(0.25f, -0.5f, point, camera));
    EXPECT_EQ(point[0], 0.25f);
    EXPECT_EQ(point[1], 3.0f);
    EXPECT_EQ(point[2], -0.5f);
    EXPECT_EQ(landscape.pickedWith, &camera);
    EXPECT_EQ(landscape.pickedAspect, camera.Aspect_Ratio());
    EXPECT_FALSE(scene.Pick(-0.25f, 0.0f, point, camera)) << "a miss stays a miss";
  }
  EXPECT_FALSE(gone) << "the landscape is its owner's, not the scene's";
}

// Attaching a landscape does not move what is already in the scene: before stays under the root,
// and only later renderables go under the landscape node. Detaching removes that node, so its
// renderables have to be moved to the root first or they would drop out of the scene.
TEST_F(Scene_manager_Test, Renderables_Hang_Under_The_Landscape_Node_And_Move_To_The_Root_When_It_Goes) {
  bool gone = false;
  Plane_landscape landscape(gone);
  Scene_manager scene(options, 0);
  Renderable before;
  Renderable after;
  scene.Add_Renderable(before);
  ASSERT_TRUE(scene.Attach_Landscape(&landscape));
  ASSERT_NE(scene.Landscape_Node(), nullptr);
  EXPECT_EQ(scene.Landscape_Node()->Parent(), &scene.Root());
  scene.Add_Renderable(after);
  EXPECT_EQ(before.Parent(), &scene.Root());
  EXPECT_EQ(after.Parent(), scene.Landscape_Node());
  scene.Detach_Landscape();
  EXPECT_EQ(scene.Landscape_Node(), nullptr);
  EXPECT_EQ(scene.Height_At(1.0f, 2.0f), 0.0f);
  EXPECT_EQ(after.Parent(), &scene.Root()) << "the renderable is its object's and stays in the scene";
  EXPECT_FALSE(gone);
  scene.Remove_Renderable(before);
  scene.Remove_Renderable(after);
}

class Scene_manager_View_Test : public Engine_Fixture {};

TEST_F(Scene_manager_View_Test, A_View_Remembers_The_Landscape_Point_Under_The_Cursor) {
  options.fullscreen.Set(0);
  Game_interface facade(options, services, Take_System());
  ASSERT_TRUE(facade.Set_Display_Mode(640, 480));
  // The client area is as large as the display mode, so cursor positions and screen pixels agree.
  services.clientWidth = 640;
  services.clientHeight = 480;
  Scene_manager scene(options, 0);
  Camera camera(options);
  bool gone = false;
  Plane_landscape landscape(gone);
  scene.Attach_Landscape(&landscape);
  {
    Game_view view(facade, scene, Screen_rect::Full_Screen(), camera, false);
    // Three quarters across and a quarter down: (0.5, 0.5) on the screen.
    services.cursorX = 480;
    // Across, 480 / 640 * 2 - 1 is 0.5; down, the axis points up, so 1 - 120 / 480 * 2 is 0.5 as
    // well.
    services.cursorY = 120;
    facade.Render_Frame(0);
    const Vec3<float> point = view.Get_Landscape_Pick();
    EXPECT_FLOAT_EQ(point.x, 0.5f);
    EXPECT_FLOAT_EQ(point.y, 3.0f);
    EXPECT_FLOAT_EQ(point.z, 0.5f);
    // The left half misses: the view says so.
    services.cursorX = 100;
    // The cursor at 100 gives a screen x of about -0.69, which the landscape refuses. The view
    // then reports 1 for x, neither the refused position nor the earlier pick of 0.5.
    facade.Render_Frame(10);
    EXPECT_EQ(view.Get_Landscape_Pick().x, 1.0f);
  }
  facade.Shutdown();
}

TEST_F(Scene_manager_View_Test, The_Scene_Is_Drawn_Over_Its_Backdrop_Which_It_Gives_Back_And_Lit_By_Its_Sky) {
  Texture_Files files;
  ASSERT_TRUE(files.Mounted());
  files.Write_Tga("Back.tga", 64, 32, 0x336699);
  options.fullscreen.Set(0);
  Game_interface facade(options, services, Take_System());
  ASSERT_TRUE(facade.Set_Display_Mode(640, 480));
  Camera camera(options);
  {
    Scene_manager scene(options, 0);
    Vec2<float> size;
    // Before any view exists the picture is measured but no sprite is made, so the same load has
    // to be repeated once there is a view.
    scene.Load_Backdrop("Back.tga", &size, 0);
    EXPECT_EQ(nullptr, scene.Backdrop()) << "no facade looks at the scene yet";
    EXPECT_EQ(64.0f, size.x);
    scene.Load_Sky("Sky\\");
    EXPECT_EQ(nullptr, scene.Root().sky);

    Game_view view(facade, scene, Screen_rect::Full_Screen(), camera, false);
    scene.Load_Backdrop("Back.tga", &size, 0);
    ASSERT_NE(nullptr, scene.Backdrop());
    EXPECT_EQ(1u, facade.Display()->Sprites().Sprite_Count());
    // Cleared so that the count below covers this frame alone.
    log->Clear();
    facade.Render_Frame(0);
    EXPECT_GT(log->Count("Draw_Primitive_Up"), 0u) << "the backdrop's pieces are blitted";

    // No sky pictures were written for this test; a sky is made all the same, and its first colour
    // is white.
    scene.Load_Sky("Sky\\");
    ASSERT_NE(nullptr, scene.Root().sky);
    EXPECT_EQ(0x00FFFFFFu, scene.Root().sky->First_Colour().argb);
  }
  // Checked after the scene's scope has ended but before the shutdown, while the display and its
  // sprite manager can still be asked.
  EXPECT_EQ(0u, facade.Display()->Sprites().Sprite_Count()) << "the scene gave its backdrop back";
  facade.Shutdown();
}

// A ground that draws nothing itself; it calls for the waiting sky as the
// landscape does after its opaque tiles, unless told to leave it, and notes
// the draw calls made before and after.
class Sky_watching_ground : public Ground_scene_node {
 public:
  Sky_watching_ground(Ground_heights &landscape, const platform::Recording_Log &log, const bool callsSky)
      : Ground_scene_node(landscape), log(log), callsSky(callsSky) {}
  // Asks for the sky twice between the two counts. The second request must draw nothing, or
  // drawsAfter would exceed the number of sky draws a frame should have.
  void render(Render_context &context) override {
    drawsBefore = log.Count("Draw_Indexed_Primitive");
    if (callsSky) {
      Scene_pass::Draw_Pending_Sky(context);
      Scene_pass::Draw_Pending_Sky(context);
    }
    drawsAfter = log.Count("Draw_Indexed_Primitive");
    Ground_scene_node::render(context);
  }
  const platform::Recording_Log &log;
  const bool callsSky;
  size_t drawsBefore = 0;
  size_t drawsAfter = 0;
};

class Sky_watching_landscape : public Plane_landscape {
 public:
  Sky_watching_landscape(bool &gone, const platform::Recording_Log &log, const bool callsSky)
      : Plane_landscape(gone), log(log), callsSky(callsSky) {}
  // Ownership goes to the caller, and only a plain pointer is kept to read the counts from. It is
  // good only while the scene keeps the node, so it must be read before the landscape is detached.
  std::unique_ptr<Ground_scene_node> Make_Scene_Node() override {
    auto made = std::make_unique<Sky_watching_ground>(*this, log, callsSky);
    node = made.get();
    return made;
  }
  const platform::Recording_Log &log;
  const bool callsSky;
  Sky_watching_ground *node = nullptr;
};

// The recorded arguments are whole numbers, so 1.0f is compared by its bit pattern. The last two
// of a viewport's six values are the near and far ends of its depth range; with both at 1,
// everything drawn lands at the farthest depth.
bool Depth_Range_Is_Far(const platform::Recorded_Call &call) {
  uint32_t one = 0;
  const float farEnd = 1.0f;
  std::memcpy(&one, &farEnd, sizeof one);
  return call.args.size() == 6 && call.args[4] == one && call.args[5] == one;
}

// The sky's draws: those made while the depth range is held at its far end,
// which must be given back before the frame goes on.
size_t Draws_At_The_Far_End(const platform::Recording_Log &log) {
  size_t draws = 0;
  bool atFarEnd = false;
  for (const platform::Recorded_Call &call : log.Calls()) {
    if (call.name == "Set_Viewport") {
      // Each viewport call replaces the last, so draws are counted only until a call with another
      // depth range.
      atFarEnd = Depth_Range_Is_Far(call);
    } else if (call.name == "Draw_Indexed_Primitive" && atFarEnd) {
      ++draws;
    }
  }
  EXPECT_FALSE(atFarEnd) << "the depth range is given back after the sky";
  return draws;
}

TEST_F(Scene_manager_View_Test, The_Sky_Lies_At_The_Far_End_Of_The_Depth_Range_Drawn_Once_After_The_Ground) {
  Texture_Files files;
  ASSERT_TRUE(files.Mounted());
  for (const char *face : {"top", "front", "back", "left", "right"}) {
    files.Write_Tga(std::string("Sky/sky_") + face + ".tga", 8, 8, 0x4080FF);
  }
  options.fullscreen.Set(0);
  Game_interface facade(options, services, Take_System());
  ASSERT_TRUE(facade.Set_Display_Mode(640, 480));
  Camera camera(options);
  struct Case {
    const char *name;
    bool landscape;
    bool groundCallsSky;
  };
  const Case cases[] = {
      {"no landscape: the sky comes first", false, false},
      {"a ground that draws: the sky right after it", true, true},
      {"a ground that draws nothing: the sky still drawn", true, false},
  };
  {
    // One scene, view and sky serve all the cases, while each case has its own landscape. A sky
    // used up by one frame would therefore show as a failure in the next case.
    Scene_manager scene(options, 0);
    Game_view view(facade, scene, Screen_rect::Full_Screen(), camera, false);
    scene.Load_Sky("Sky\\");
    ASSERT_NE(nullptr, scene.Root().sky);
    for (const Case &c : cases) {
      bool gone = false;
      Sky_watching_landscape landscape(gone, *log, c.groundCallsSky);
      // In the first case the landscape is made but not attached, so its node stays null and the
      // checks on the node are passed over.
      if (c.landscape) {
        ASSERT_TRUE(scene.Attach_Landscape(&landscape));
      }
      log->Clear();
      facade.Render_Frame(0);
      const size_t skyDraws = Draws_At_The_Far_End(*log);
      EXPECT_GT(skyDraws, 0u) << c.name;
      // Equal counts mean that no indexed draw happened outside the far depth range, so neither
      // the ground nor anything else drew that way.
      EXPECT_EQ(log->Count("Draw_Indexed_Primitive"), skyDraws) << c.name << ": the scene holds only the sky";
      if (landscape.node != nullptr) {
        EXPECT_EQ(landscape.node->drawsBefore, 0u) << c.name << ": nothing drawn before the ground";
        // Asked for twice, drawn once: every sky draw falls inside the call.
        EXPECT_EQ(landscape.node->drawsAfter, c.groundCallsSky ? skyDraws : 0u) << c.name;
      }
      // The landscape ends with this turn of the loop, so the scene must let go of it first. The
      // call is also made when nothing was attached.
      scene.Detach_Landscape();
    }
  }
  facade.Shutdown();
}

}  // namespace

}  // namespace scene_manager_test
