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
#include "v/Structures/Scene_root.h"
#include "v/Structures/Sprite_manager.h"

#include <gtest/gtest.h>

#include <memory>

namespace scene_manager_test {

namespace {

// Answers from a plane at height 3 (5 with water) and records the pick.
class Plane_landscape : public Scene_manager_landscape, public Ground_heights {
 public:
  explicit Plane_landscape(bool &gone) : gone(gone) {}
  ~Plane_landscape() override { gone = true; }
  bool Contains(float, float) const override { return true; }
  float Height_At(float, float) const override { return 3.0f; }
  float Height_At(const bool water, float, float) const override { return water ? 5.0f : 3.0f; }
  bool Ray_Pick_Through_Camera(const float screenX, const float screenY, const Camera &camera, const float aspect,
                               Vec3<float> &hit) const override {
    pickedWith = &camera;
    pickedAspect = aspect;
    hit = {screenX, 3.0f, screenY};
    return screenX >= 0.0f;
  }
  std::unique_ptr<Ground_scene_node> Make_Scene_Node() override { return std::make_unique<Ground_scene_node>(*this); }
  bool &gone;
  mutable const Camera *pickedWith = nullptr;
  mutable float pickedAspect = 0.0f;
};

class Scene_manager_Test : public testing::Test {
 protected:
  platform::Registry registry;
  Engine_options options{registry};
  Camera camera{options};
};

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
    services.cursorY = 120;
    facade.Render_Frame(0);
    const Vec3<float> point = view.Get_Landscape_Pick();
    EXPECT_FLOAT_EQ(point.x, 0.5f);
    EXPECT_FLOAT_EQ(point.y, 3.0f);
    EXPECT_FLOAT_EQ(point.z, 0.5f);
    // The left half misses: the view says so.
    services.cursorX = 100;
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
    scene.Load_Backdrop("Back.tga", &size, 0);
    EXPECT_EQ(nullptr, scene.Backdrop()) << "no facade looks at the scene yet";
    EXPECT_EQ(64.0f, size.x);
    scene.Load_Sky("Sky\\");
    EXPECT_EQ(nullptr, scene.Root().sky);

    Game_view view(facade, scene, Screen_rect::Full_Screen(), camera, false);
    scene.Load_Backdrop("Back.tga", &size, 0);
    ASSERT_NE(nullptr, scene.Backdrop());
    EXPECT_EQ(1u, facade.Display()->Sprites().Sprite_Count());
    log->Clear();
    facade.Render_Frame(0);
    EXPECT_GT(log->Count("Draw_Primitive_Up"), 0u) << "the backdrop's pieces are blitted";

    scene.Load_Sky("Sky\\");
    ASSERT_NE(nullptr, scene.Root().sky);
    EXPECT_EQ(0x00FFFFFFu, scene.Root().sky->First_Colour().argb);
  }
  EXPECT_EQ(0u, facade.Display()->Sprites().Sprite_Count()) << "the scene gave its backdrop back";
  facade.Shutdown();
}

}  // namespace

}  // namespace scene_manager_test
