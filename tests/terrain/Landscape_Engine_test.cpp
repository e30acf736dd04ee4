/*
 * Checks how a landscape and its rasteriser data work together, and what picks and heights give
 * over a lake. Fake drivers hand the landscape a data object that writes the calls it gets to a
 * log, so a test can compare the exact order of making, preparing, dropping and destroying. A fake
 * material source counts loads and releases alongside. The data tests build a small grid, clear
 * the log, act on the landscape or the display, then read the log. The pointers the drivers keep
 * to their data go stale once the landscape frees it.
 */
#include "platform/Registry.h"
#include "v/Rasteriser/DirectX_8/Engine_Load_Progress_Callback.h"
#include "terrain/Landscape.h"
#include "terrain/Terrain_material_source.h"
#include "tests/v/Recording_Rasteriser_driver.h"
#include "tests/v/Test_services.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Driver_landscape_data.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Scene_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace landscape_engine_test {

namespace {

// Records what the landscape tells it; its lighting pages are 3 across
// and 2 down, each texture a distinct address.
class Recording_Data : public Driver_landscape_data {
 public:
  explicit Recording_Data(std::vector<std::string> &log) : log(log) {}
  // Data that tells its driver of the landscape, as a real driver's does.
  Recording_Data(Rasteriser_driver &driver, Terrain_landscape &landscape, std::vector<std::string> &log)
      : Driver_landscape_data(driver, landscape), log(log) {}
  ~Recording_Data() override { log.push_back("destroyed"); }
  void Refresh_Tile_Lighting(const uint32_t x, const uint32_t z) override { Note("refresh", x, z); }
  void Tile_Texture_Changed(const Landscape &, const uint32_t x, const uint32_t z) override { Note("tile", x, z); }
  // The red part of the colour is read at the moment of the call, so a test can compare it with
  // the final colour and see that relighting came first.
  void Point_Light_Changed(const Landscape &landscape, const uint32_t x, const uint32_t z) override {
    Note("light", x, z);
    lightRed.push_back(landscape.Vertex_Colour(x, z) >> 16 & 0xFF);
  }
  void Prepare_Lighting_Pages() override { log.push_back("prepare"); }
  void Drop_Lighting_Pages() override { log.push_back("drop"); }
  uint32_t Pages_Across() const override { return 3; }
  uint32_t Pages_Down() const override { return 2; }
  Driver_dynamic_texture *Page_Texture(const uint32_t across, const uint32_t down) override {
    // These addresses are compared but never read as textures. Page (1, 1) is pages + 4, and the
    // six pages take offsets 0 to 5.
    return reinterpret_cast<Driver_dynamic_texture *>(pages + across + 3 * down);
  }

  void Note(const char *what, const uint32_t x, const uint32_t z) {
    log.push_back(std::string(what) + " " + std::to_string(x) + " " + std::to_string(z));
  }
  std::vector<std::string> &log;
  std::vector<uint32_t> lightRed;
  char pages[6] = {};
};

class Data_Driver : public Recording_Rasteriser_driver {
 public:
  using Recording_Rasteriser_driver::Recording_Rasteriser_driver;
  // Keeps a plain pointer before ownership passes to the landscape, so made is valid only until
  // the landscape frees its data. The size is logged in tiles: a grid of 5 by 4 points reads as 4
  // x 3.
  std::unique_ptr<Driver_landscape_data> create_landscape_data(
      Terrain_landscape &landscape, Engine_Load_Progress_Callback *progress) override {
    log.push_back("made for " + std::to_string(landscape.Width()) + " x " + std::to_string(landscape.Height()));
    madeWith = progress;
    auto data = std::make_unique<Recording_Data>(log);
    made = data.get();
    return data;
  }
  std::vector<std::string> log;
  Engine_Load_Progress_Callback *madeWith = nullptr;
  Recording_Data *made = nullptr;
};

// A driver the display owns; the log outlives it.
class Display_Driver : public Recording_Rasteriser_driver {
 public:
  Display_Driver(Display_system &display, Engine_options &options, std::vector<std::string> &log, std::string name)
      : Recording_Rasteriser_driver(&display, options, true, 640, 480), log(log), name(std::move(name)) {}
  ~Display_Driver() override { log.push_back(name + " gone"); }
  std::unique_ptr<Driver_landscape_data> create_landscape_data(Terrain_landscape &landscape,
                                                               Engine_Load_Progress_Callback *) override {
    log.push_back("made on " + name);
    auto data = std::make_unique<Recording_Data>(*this, landscape, log);
    made = data.get();
    return data;
  }
  std::vector<std::string> &log;
  std::string name;
  Recording_Data *made = nullptr;
};

class Fake_Materials : public Terrain_material_source {
 public:
  Cached_material *Load(const std::string &fileName, const Form, int32_t) override {
    loads.push_back(fileName);
    return Handle();
  }
  Cached_material *Load_Lighting_Page(Driver_dynamic_texture &page) override {
    pages.push_back(&page);
    return Handle();
  }
  void Release(Cached_material *) override { releases++; }
  // Gives 16, 32, 48 and so on: distinct and not null, so each load looks like a success with its
  // own material. Nothing may follow these pointers.
  Cached_material *Handle() { return reinterpret_cast<Cached_material *>(static_cast<uintptr_t>(++handles * 16)); }
  std::vector<std::string> loads;
  std::vector<Driver_dynamic_texture *> pages;
  int32_t handles = 0;
  int32_t releases = 0;
};

class Silent_Progress : public Engine_Load_Progress_Callback {
 public:
  void Begin_Landscape_Pass(uint32_t) override {}
  void End_Pass() override {}
  void Step_Landscape_Pass() override {}
  void Begin_Texture_Pass(uint32_t) override {}
  void Step_Texture_Pass() override {}
};

// A W x H landscape whose grid point (x, z) has height(x, z).
Landscape::Build_Input Grid(const uint32_t width, const uint32_t height, const uint32_t edge,
                            float (*heightOf)(uint32_t, uint32_t)) {
  Landscape::Build_Input input;
  // Width and height come in as tiles but the input wants grid points, one more each way.
  input.gridWidth = width + 1;
  input.gridHeight = height + 1;
  input.edge = edge;
  // Both loops include the last point and x runs fastest, so (x, z) lands at z * (width + 1) + x.
  // With 4 tiles across, point (1, 2) is entry 11.
  for (uint32_t z = 0; z <= height; z++) {
    for (uint32_t x = 0; x <= width; x++) {
      input.heights.push_back(heightOf(x, z));
    }
  }
  return input;
}

float Flat(uint32_t, uint32_t) { return 0.0f; }
// A basin 4 deep under grid points (2..4, 2..4), ground 10 round it.
float Basin(const uint32_t x, const uint32_t z) { return x >= 2 && x <= 4 && z >= 2 && z <= 4 ? 6.0f : 10.0f; }

// Members are built in this order and destroyed in reverse, as each later one is given earlier
// ones. A landscape made inside a test goes before them all, so its data can still write to the
// driver's log.
class Landscape_Engine : public testing::Test {
 protected:
  platform::Registry registry;
  Engine_options options{registry};
  Test_services services;
  Display_system display{options, services};
  Data_Driver driver{&display, options, true, 640, 480};
};

TEST_F(Landscape_Engine, The_Rasteriser_Data_Hears_Of_Every_Tile_Texture_And_Light_Change) {
  Landscape landscape(options, &driver);
  Silent_Progress progress;
  Landscape::Build_Input input = Grid(4, 3, 1, Flat);
  input.progress = &progress;
  ASSERT_TRUE(landscape.Build(input));
  EXPECT_EQ(driver.log, std::vector<std::string>{"made for 4 x 3"}) << "made once the heights are lit";
  EXPECT_EQ(driver.madeWith, &progress);
  EXPECT_EQ(landscape.Landscape_Data(), driver.made);
  driver.log.clear();

  // Tiles are counted from the grid's corner, edge included, so (3, 2) is the last of 4 by 3 and
  // one further across must leave the log alone.
  landscape.Set_Tile_Texture(3, 2, 1, 0, 0, false, false, 0);
  landscape.Set_Tile_Texture(4, 2, 1, 0, 0, false, false, 0);  // off the grid: nothing
  const Landscape::Tile_Coord level[] = {{0, 0}};
  landscape.Set_Tile_Heights(level, 5.0f);
  // Playable (0, 0) is grid tile (1, 1); each corner is told after it is relit.
  EXPECT_EQ(driver.log, (std::vector<std::string>{"tile 3 2", "light 1 1", "light 2 1", "light 1 2", "light 2 2"}));
  for (size_t i = 0; i < driver.made->lightRed.size(); i++) {
    // The calls come row by row, so bit 0 of i picks the column and the next bit the row: i = 2 is
    // corner (1, 2).
    const uint32_t x = 1 + (i & 1);
    const uint32_t z = 1 + (i >> 1);
    EXPECT_EQ(driver.made->lightRed[i], landscape.Vertex_Colour(x, z) >> 16 & 0xFF) << i;
  }
  driver.log.clear();
  landscape.Free();
  EXPECT_EQ(driver.log, std::vector<std::string>{"destroyed"});
  EXPECT_EQ(landscape.Landscape_Data(), nullptr);
}

TEST_F(Landscape_Engine, A_Requested_Lighting_Refresh_Relights_Every_Tile_Once) {
  Landscape landscape(options, &driver);
  ASSERT_TRUE(landscape.Build(Grid(2, 2, 0, Flat)));
  driver.log.clear();
  // The refresh works only on request. This call does nothing, the one after the request covers
  // the 2 by 2 tiles row by row, and the last does nothing because the request was used up.
  landscape.Refresh_Tile_Lighting();
  EXPECT_TRUE(driver.log.empty()) << "nothing asked for";
  landscape.Request_Lighting_Refresh();
  landscape.Refresh_Tile_Lighting();
  EXPECT_EQ(driver.log, (std::vector<std::string>{"refresh 0 0", "refresh 1 0", "refresh 0 1", "refresh 1 1"}));
  EXPECT_FALSE(landscape.Lighting_Refresh_Requested());
  landscape.Refresh_Tile_Lighting();
  EXPECT_EQ(driver.log.size(), 4u);
}

TEST_F(Landscape_Engine, A_Landscape_Without_Rasteriser_Keeps_Null_Data_That_Takes_Every_Change) {
  Landscape landscape(options);
  ASSERT_TRUE(landscape.Build(Grid(2, 2, 0, Flat)));
  ASSERT_NE(landscape.Landscape_Data(), nullptr);
  landscape.Set_Tile_Texture(1, 1, 0, 0, 0, false, false, 0);
  landscape.Request_Lighting_Refresh();
  landscape.Refresh_Tile_Lighting();
  EXPECT_EQ(landscape.Landscape_Data()->Pages_Across(), 0u);
  EXPECT_FALSE(landscape.Lighting_Refresh_Requested());
}

TEST_F(Landscape_Engine, Static_Shadows_Give_One_Lighting_Page_Material_Per_Page_That_A_Reload_Keeps) {
  Fake_Materials materials;
  // The setup is moved into the landscape, so each call fills a new one. Both landscapes share one
  // material source, whose counts run on from the first to the second.
  const auto make = [&](Landscape &landscape) {
    Terrain_texture_set::Setup setup;
    setup.source = &materials;
    setup.texturePaths = {"Maps\\T\\a.pcx", "Maps\\T\\b.pcx"};
    setup.skyDirectory = "Maps\\Sky\\";
    setup.databaseDirectory = "Maps\\T\\";
    setup.terrainTitle = "T";
    landscape.Make_Texture_Set(std::move(setup));
  };
  options.enable_static_shadows.Set(0);
  {
    Landscape without(options, &driver);
    ASSERT_TRUE(without.Build(Grid(2, 2, 0, Flat)));
    driver.log.clear();
    make(without);
    EXPECT_TRUE(without.Texture_Set()->Lighting_Pages().empty());
    EXPECT_TRUE(materials.pages.empty());
    // Freed by hand so that the log can be checked before the second landscape starts. A "drop"
    // here would mean dropping pages that were never prepared.
    without.Free();
    EXPECT_EQ(driver.log, std::vector<std::string>{"destroyed"}) << "no pages made, none dropped";
  }
  options.enable_static_shadows.Set(1);
  Landscape landscape(options, &driver);
  ASSERT_TRUE(landscape.Build(Grid(2, 2, 0, Flat)));
  driver.log.clear();
  materials.loads.clear();
  make(landscape);
  EXPECT_EQ(driver.log, std::vector<std::string>{"prepare"});
  ASSERT_EQ(materials.pages.size(), 6u);
  for (uint32_t i = 0; i < 6; i++) {
    EXPECT_EQ(materials.pages[i], driver.made->Page_Texture(i % 3, i / 3)) << "row by row: " << i;
  }
  EXPECT_EQ(landscape.Texture_Set()->Lighting_Pages().size(), 6u);
  EXPECT_EQ(materials.loads.size(), 5u) << "two files in two forms and the water";

  // A device reset: terrain and water again, the pages as they were.
  const int32_t releasesBefore = materials.releases;
  // The five terrain and water materials are released and loaded again, taking the loads from 5 to
  // 10, while the pages stay at 6 and no second "prepare" appears.
  landscape.Reload_Terrain_Textures();
  EXPECT_EQ(materials.releases - releasesBefore, 5);
  EXPECT_EQ(materials.loads.size(), 10u);
  EXPECT_EQ(materials.pages.size(), 6u);
  EXPECT_EQ(landscape.Texture_Set()->Lighting_Pages().size(), 6u);
  EXPECT_EQ(driver.log, std::vector<std::string>{"prepare"});

  landscape.Free();
  // The reload released five; Free then gives back the five loaded in their place and the six
  // pages, 16 in all.
  EXPECT_EQ(materials.releases - releasesBefore, 5 + 5 + 6);
  EXPECT_EQ(driver.log, (std::vector<std::string>{"prepare", "drop", "destroyed"}))
      << "the pages go before the data that made them";
}

TEST_F(Landscape_Engine, A_New_Display_Driver_Gets_The_Landscape_Data_Made_Again_With_Its_Pages) {
  std::vector<std::string> log;
  display.Install_Driver(std::make_unique<Display_Driver>(display, options, log, "first"));
  Fake_Materials materials;
  Landscape landscape(options, display.Driver());
  ASSERT_TRUE(landscape.Build(Grid(2, 2, 0, Flat)));
  Terrain_texture_set::Setup setup;
  setup.source = &materials;
  // No option is set in this test, so the "prepare" expected next relies on static shadows being
  // on by default.
  landscape.Make_Texture_Set(std::move(setup));
  EXPECT_EQ(log, (std::vector<std::string>{"made on first", "prepare"}));
  log.clear();

  auto made = std::make_unique<Display_Driver>(display, options, log, "second");
  Display_Driver *const second = made.get();
  display.Install_Driver(std::move(made));
  EXPECT_EQ(log, (std::vector<std::string>{"drop", "destroyed", "first gone", "made on second"}))
      << "the old data and its pages go before their driver";
  EXPECT_EQ(landscape.Landscape_Data(), second->made);
  EXPECT_EQ(second->Current_Landscape(), &landscape) << "later settings reach the landscape";
  EXPECT_TRUE(landscape.Rebuild_Requested()) << "the terrain renderer is made again";
  // The pages are not loaded during the change of driver itself; the texture set stays without
  // them until the next lighting refresh.
  EXPECT_TRUE(landscape.Texture_Set()->Lighting_Pages().empty());

  log.clear();
  const size_t pagesBefore = materials.pages.size();
  landscape.Refresh_Tile_Lighting();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "prepare") << "the pages again, on the new driver";
  EXPECT_EQ(landscape.Texture_Set()->Lighting_Pages().size(), 6u);
  ASSERT_EQ(materials.pages.size(), pagesBefore + 6);
  EXPECT_EQ(materials.pages.back(), second->made->Page_Texture(2, 1));
  // The display belongs to the fixture and outlives this test's log, which the driver's destructor
  // writes to. Taking the driver out here makes it end while the log still exists.
  display.Install_Driver(nullptr);
}

// Looks straight down from (x, height, z): its forward axis is -y, its
// right +x and its up +z.
Matrix3x4_template<float> Looking_Down(const float x, const float height, const float z) {
  // The columns hold right, up, forward and position in turn, so forward -y is m[1][2] = -1 and
  // the eye sits in column 3.
  Matrix3x4_template<float> m = Matrix3x4_template<float>::Zero;
  m.m[0][0] = 1.0f;
  m.m[2][1] = 1.0f;
  m.m[1][2] = -1.0f;
  m.m[0][3] = x;
  m.m[1][3] = height;
  m.m[2][3] = z;
  return m;
}

TEST_F(Landscape_Engine, A_Pick_Through_The_Camera_Finds_The_Ground_Under_The_Screen_Point) {
  Landscape landscape(options);
  ASSERT_TRUE(landscape.Build(Grid(8, 8, 1, Basin)));
  Camera camera(options);
  camera.Set_Matrix(Looking_Down(12.0f, 100.0f, 13.0f));
  Vec3<float> hit;
  // Tiles are 5 wide and the edge is one tile, so world (12, 13) is grid-local (17, 18), on the
  // basin floor that spans 10 to 20. Screen point (0, 0) is the centre, so the ray goes straight
  // down.
  ASSERT_TRUE(landscape.Ray_Pick_Through_Camera(0.0f, 0.0f, camera, 0.75f, hit));
  EXPECT_NEAR(hit.x, 12.0f, 1e-3f);
  EXPECT_NEAR(hit.z, 13.0f, 1e-3f);
  EXPECT_NEAR(hit.y, landscape.Height_At(false, 12.0f, 13.0f), 1e-3f);

  // Off the centre the ray leans by tan(fov / 2) per unit of depth, x
  // widened by the aspect (height over width).
  ASSERT_TRUE(landscape.Ray_Pick_Through_Camera(0.2f, -0.1f, camera, 0.75f, hit));
  // Depth is measured to the height actually hit, so no ground height is assumed. With a hit at 6,
  // depth is 94 and x shifts by 94 * a * 0.2 / 0.75, while the negative screen y moves the point
  // towards -z.
  const float a = std::tan(camera.Field_Of_View() / 2.0f);
  const float depth = 100.0f - hit.y;
  EXPECT_NEAR(hit.x, 12.0f + a * depth * 0.2f / 0.75f, 0.05f);
  EXPECT_NEAR(hit.z, 13.0f - a * depth * 0.1f, 0.05f);

  // Looking away from the play area: nothing.
  camera.Set_Matrix(Looking_Down(-200.0f, 100.0f, 13.0f));
  EXPECT_FALSE(landscape.Ray_Pick_Through_Camera(0.0f, 0.0f, camera, 0.75f, hit));
}

TEST_F(Landscape_Engine, Over_A_Lake_The_Pick_Stops_At_The_Surface_Unless_Lakes_Are_Off_And_Reports_The_Ground) {
  Landscape landscape(options);
  ASSERT_TRUE(landscape.Build(Grid(8, 8, 1, Basin)));
  // Grid-local (17.5, 17.5) is world (12.5, 12.5), in the middle of the basin.
  landscape.Lakes().Add_Lake(17.5f, 8.0f, 17.5f);
  landscape.Lakes().Rebuild();
  // The slant tells the two stops apart: the ray passes y 8 after 0.42 of down, at x 11.84, and
  // meets the floor at y 6 after 0.44, at x 11.88. Hence the larger x wanted at the end.
  const Vec3<float> origin = {11.0f, 50.0f, 12.0f};
  const Vec3<float> down = {2.0f, -100.0f, 1.0f};
  Vec3<float> hit;
  ASSERT_TRUE(landscape.Ray_Pick(origin, down, hit));
  EXPECT_NEAR(hit.y, 8.0f, 1e-4f) << "the water's surface";
  const float atSurfaceX = hit.x;

  Camera camera(options);
  camera.Set_Matrix(Looking_Down(12.5f, 100.0f, 12.5f));
  // Lakes are still on here, yet the camera pick gives the ground at 6 where Ray_Pick gave the
  // surface at 8.
  ASSERT_TRUE(landscape.Ray_Pick_Through_Camera(0.0f, 0.0f, camera, 0.75f, hit));
  EXPECT_NEAR(hit.y, 6.0f, 1e-4f) << "the ground under the water";

  options.enable_lakes.Set(0);
  ASSERT_TRUE(landscape.Ray_Pick(origin, down, hit));
  EXPECT_NEAR(hit.y, 6.0f, 1e-4f) << "through the water to the ground";
  EXPECT_GT(hit.x, atSurfaceX);
}

TEST_F(Landscape_Engine, A_Scene_Standing_On_The_Landscape_Gives_Lake_Surfaces_And_Picks_The_Ground) {
  Landscape landscape(options);
  // Declared after the landscape and so destroyed first, which keeps the attached landscape alive
  // for as long as the scene.
  Scene_manager scene(options, 0);
  ASSERT_TRUE(landscape.Build(Grid(8, 8, 1, Basin)));
  landscape.Lakes().Add_Lake(17.5f, 8.0f, 17.5f);
  landscape.Lakes().Rebuild();
  ASSERT_TRUE(scene.Attach_Landscape(&landscape));
  EXPECT_EQ(scene.Height_At(12.5f, 12.5f), 8.0f);
  // World 22.5 is grid-local 27.5, past the slope that climbs out of the basin between 20 and 25,
  // so bare ground at 10 is expected.
  EXPECT_EQ(scene.Height_At(22.5f, 22.5f), 10.0f);
  Camera camera(options);
  camera.Set_Matrix(Looking_Down(12.5f, 100.0f, 12.5f));
  float point[3] = {};
  ASSERT_TRUE(scene.Pick(0.0f, 0.0f, point, camera));
  EXPECT_NEAR(point[1], 6.0f, 1e-4f);
}

}  // namespace

}  // namespace landscape_engine_test
