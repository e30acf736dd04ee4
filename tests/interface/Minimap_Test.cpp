/*
 * Checks a Minimap on its own: painting the picture, turning pixels into world points, pointing,
 * clicking, blinking dots and collapsing circles. Build takes the map's size and picture, Place
 * fixes the view's pixels, and painting starts only after Show. Update_Picture then reads tiles
 * from a Ground, here a fake one, and works through the picture in bands, one a frame. Dots and
 * circles take their start from the client clock but are advanced by times the test passes in.
 * That clock, the options and the file manager are shared, so they are put back after use.
 */
#include "interface/Minimap.h"

#include "clientserver/Network_Aware_Object.h"
#include "clientserver/Time_Manager.h"
#include "core/Game_file_manager.h"
#include "interface/CGameCamera.h"
#include "terrain/Client_Landscape.h"
#include "tests/Test_Paths.h"
#include "tests/core/Temp_Directory.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

namespace minimap_test {

namespace {

using Tile = std::pair<int32_t, int32_t>;

// Tiles of a map as the painting reads them: which are hidden from the
// player and which hold an object of a layer, in a colour.
class Fake_Ground : public Minimap::Ground {
 public:
  // The layer is a bit compared with the minimap's display flags, and the colour is ARGB.
  struct Object {
    uint8_t layer;
    uint32_t colour;
  };

  // Fills one row of tiles at depth z. The caller sizes seen to the row's length, and 1 in it
  // means that the player sees the tile. Colours are listed by rising x, and only for objects on
  // seen tiles whose layer is among the flags.
  void Read_Row(const int32_t z, const uint8_t flags, const std::span<uint8_t> seen,
                std::vector<Minimap::Tile_Colour> &colours) const override {
    colours.clear();
    for (int32_t x = 0; x < static_cast<int32_t>(seen.size()); ++x) {
      seen[static_cast<size_t>(x)] = allHidden || hidden.count({x, z}) != 0 ? 0 : 1;
      const auto found = objects.find({x, z});
      if (seen[static_cast<size_t>(x)] != 0 && found != objects.end() && (found->second.layer & flags) != 0) {
        colours.push_back({x, found->second.colour});
      }
    }
  }

  bool allHidden = false;
  std::set<Tile> hidden;
  std::map<Tile, Object> objects;
};

// The fixture's picture: 8 x 8, red growing down the rows, blue along them.
uint32_t Picture_Pixel(const uint32_t column, const uint32_t row) {
  // For example, column 3 of row 2 has red 60 (0x3C), green 0x40 and blue 0x20 + 24 = 0x38, so
  // 0xFF3C4038. Up to column and row 7 no channel overflows into its neighbour, and each pixel has
  // a colour of its own.
  return 0xFF000000u | ((row * 30u) << 16) | 0x4000u | (0x20u + column * 8u);
}

uint32_t Pixel(const Bitmap &bitmap, const uint32_t column, const uint32_t row) {
  return bitmap.Get_Pixel(column, row).argb;
}

class Minimap_Test : public testing::Test {
 protected:
  void SetUp() override {
    // The file manager is started on a temporary directory, so the fixture's data is copied there
    // first for Build to find.
    std::filesystem::copy(std::string(QV_FIXTURES_DIR) + "/minimap/data.pmp", root.path / "data.pmp",
                          std::filesystem::copy_options::recursive);
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    // Dots and circles are stamped with this clock, so tests that do not set it can count their
    // times from 0.
    Time_Manager::Client_Clock().Reset();
    // A square view of 100 x 100 pixels at the top left of a 200 x 200 screen.
    minimap.Place(200, 200);
  }
  void TearDown() override {
    Time_Manager::Client_Clock().Reset();
    Delete_Game_File_Manager();
  }

  // A map of 40 x 20 tiles with the fixture's picture, shown.
  void Build_Wide() {
    minimap.Build(40, 20, "", "Maps\\Wide\\Wide_minimap.tga");
    // Makes sure that the fixture's picture was really loaded; a missing one leaves the working
    // picture empty.
    ASSERT_EQ(minimap.Working_Picture().Get_Width(), 8u);
    minimap.Show();
  }

  Temp_Directory root;
  Minimap minimap{CPwRect{0.0f, 0.0f, 0.5f, 0.5f}, Vec2<float>{0.5f, 0.5f}, nullptr, nullptr};
  Fake_Ground ground;
};

TEST_F(Minimap_Test, AMapTwiceAsWideAsDeepFillsTheMiddleHalfOfTheHeightAndIsPaintedOnlyThere) {
  Build_Wide();
  // The map is half as deep as wide, so it takes half of the square view's height, with a quarter
  // left free on either side. In the 8 rows of the picture that is rows 2 to 5.
  const Minimap::Picture_Area &area = minimap.Area();
  EXPECT_FLOAT_EQ(area.x0, 0.0f);
  EXPECT_FLOAT_EQ(area.x1, 1.0f);
  EXPECT_FLOAT_EQ(area.y0, 0.25f);
  EXPECT_FLOAT_EQ(area.y1, 0.75f);

  // Nothing seen: painted rows darken, the letterbox bands keep the picture.
  ground.allHidden = true;
  // The first update after Build and Show paints the whole map at once, not just one band, so a
  // single call is enough.
  minimap.Update_Picture(ground);
  const Bitmap &painted = minimap.Working_Picture();
  for (const uint32_t row : {0u, 1u, 6u, 7u}) {
    EXPECT_EQ(Pixel(painted, 3, row), Picture_Pixel(3, row)) << "band row " << row;
  }
  for (const uint32_t row : {2u, 5u}) {
    // Shifting by one and masking with 0x7F halves each channel without letting a bit slip into
    // the one below. Alpha is halved too.
    EXPECT_EQ(Pixel(painted, 3, row), (Picture_Pixel(3, row) >> 1) & 0x7F7F7F7Fu) << "map row " << row;
  }
}

TEST_F(Minimap_Test, ClicksInTheLetterboxBandsAreIgnoredAndInsideMoveTheCamera) {
  Build_Wide();
  Engine_options &options = Engine_options::Instance();
  const int32_t snapping = options.minimap_camera_snapping.Get();
  options.minimap_camera_snapping.Set(1);
  CGameCamera camera(options, nullptr);
  camera.Set_Position({1.0f, 30.0f, 2.0f});

  // The map's picture ends at 0.75 of the view's height from its bottom:
  // pixel row 25 of 100.
  float x = 0.0f;
  float z = 0.0f;
  // Row 24 lies just above the map's picture and row 76 just below it, which spans rows 25 to 75.
  EXPECT_FALSE(minimap.World_Point(50.0f, 24.0f, x, z));
  EXPECT_FALSE(minimap.Click_At(50.0f, 24.0f, camera));
  EXPECT_FALSE(minimap.Click_At(50.0f, 76.0f, camera));
  EXPECT_FLOAT_EQ(camera.Position().x, 1.0f) << "a click above or below moves nothing";

  // The map is 200 world units wide and 100 deep. Column 50 of 100 gives x = 100, and row 26 gives
  // z = (75 - 26) / 50 * 100 = 98, since z grows upwards in the view.
  ASSERT_TRUE(minimap.Click_At(50.0f, 26.0f, camera));
  EXPECT_FLOAT_EQ(camera.Position().x, 100.0f);
  EXPECT_NEAR(camera.Position().z, 98.0f, 1e-3f);
  EXPECT_FLOAT_EQ(camera.Position().y, 30.0f) << "snapping keeps the height";

  options.minimap_camera_snapping.Set(0);
  ASSERT_TRUE(minimap.Click_At(20.0f, 74.0f, camera));
  EXPECT_TRUE(camera.In_Target_Mode()) << "without snapping the camera flies there";
  // The clicked pixel (20, 74) is world (40, 2). The camera does not end at that point but at the
  // position from which it views it.
  const Vec3<float> goal = camera.Target_View(40.0f, 2.0f);
  // The game camera flies on the application clock.
  Time_Manager &application = Time_Manager::Application_Clock();
  // The limit of about 20 seconds makes a flight that never ends fail the check below instead of
  // hanging the test. The clock takes seconds and Frame_Step milliseconds, both from the same
  // time.
  for (uint32_t time = 1000; time <= 21000 && camera.In_Target_Mode(); time += 40) {
    application.Set_Time(static_cast<float>(time) * 0.001f);
    camera.Frame_Step(time);
  }
  application.Reset();
  EXPECT_FALSE(camera.In_Target_Mode());
  EXPECT_NEAR(camera.Position().x, goal.x, 0.05f);
  EXPECT_NEAR(camera.Position().z, goal.z, 0.05f);
  options.minimap_camera_snapping.Set(snapping);
}

TEST_F(Minimap_Test, PointingOutsideThePictureClearsWhatWasPointedAt) {
  Build_Wide();
  Client_Landscape tiles(40, 20);
  Network_Aware_Object first(7);
  Network_Aware_Object second(8);
  // Pixel (10, 50) is world (20, 50): tile (4, 10).
  Landscape_Tile *const tile = tiles.Get_Tile(4, 10);
  ASSERT_NE(tile, nullptr);
  // With two objects on the tile, the one added first is the one pointed at.
  tile->Add_Occupant(&first);
  tile->Add_Occupant(&second);

  minimap.Point_At(10.0f, 50.0f, &tiles, nullptr);
  ASSERT_TRUE(minimap.Has_Pointed_Point());
  EXPECT_FLOAT_EQ(minimap.Pointed_Point().x, 20.0f);
  EXPECT_FLOAT_EQ(minimap.Pointed_Point().z, 50.0f);
  EXPECT_EQ(minimap.Pointed_Object(), &first);

  // Row 10 lies in the band above the map. The object, the flag and the coordinates must all be
  // cleared, or the earlier target would linger.
  minimap.Point_At(10.0f, 10.0f, &tiles, nullptr);
  EXPECT_FALSE(minimap.Has_Pointed_Point());
  EXPECT_EQ(minimap.Pointed_Object(), nullptr);
  EXPECT_FLOAT_EQ(minimap.Pointed_Point().x, 0.0f);
}

TEST_F(Minimap_Test, AMissingPictureLeavesDotsCirclesAndClicksWorking) {
  minimap.Build(20, 20, "", "Maps\\Nowhere\\None.tga");
  minimap.Show();
  EXPECT_TRUE(minimap.Working_Picture().Is_Empty());
  minimap.Update_Picture(ground);
  EXPECT_TRUE(minimap.Needs_Refresh()) << "nothing to paint, so the refresh waits";
  minimap.Add_Blinking_Dot(0xFFFFFFFFu, {10.0f, 0.0f, 20.0f}, 2.0f);
  minimap.Add_Collapsing_Circle(0xFFFF0000u, {10.0f, 0.0f, 20.0f}, 1.0f, 1.0f);
  minimap.Update_Dots(0.5f, 0);
  EXPECT_EQ(minimap.Dots().size(), 1u);
  EXPECT_EQ(minimap.Update_Circles(0.5f).size(), 1u);
  float x = 0.0f;
  float z = 0.0f;
  EXPECT_TRUE(minimap.World_Point(50.0f, 50.0f, x, z));
  // A square map of 20 tiles is 100 units wide and fills the whole view, so pixel 50 is world 50
  // even without a picture.
  EXPECT_FLOAT_EQ(x, 50.0f);
}

TEST_F(Minimap_Test, ADotOfDurationThreeBlinksThreeTimesThenGoes) {
  minimap.Add_Blinking_Dot(0xFFFF0000u, {5.0f, 0.0f, 6.0f}, 3.0f);
  ASSERT_EQ(minimap.Dots().size(), 1u);
  // The first toggle is due one BLINK_MS after the dot was added, so this recovers the tick it
  // began at. Counting from there keeps the phases independent of the real clock.
  const uint32_t added = minimap.Dots().begin()->second.nextToggle - Minimap::BLINK_MS;
  int32_t shownPhases = 0;
  int32_t hiddenPhases = 0;
  bool wasVisible = false;
  bool first = true;
  // Client seconds and tick milliseconds run together, 50 ms a frame.
  for (int32_t ms = 0; ms <= 3500; ms += 50) {
    minimap.Update_Dots(static_cast<float>(ms) / 1000.0f, added + static_cast<uint32_t>(ms));
    if (minimap.Dots().empty()) {
      EXPECT_GE(ms, 3000) << "gone too early";
      break;
    }
    const bool visible = minimap.Dots().begin()->second.visible;
    // A phase is counted when visibility changes, and also at the first frame, which has nothing
    // before it to differ from. Three shown and three hidden phases in 3 seconds make half a
    // second each.
    if (first || visible != wasVisible) {
      (visible ? shownPhases : hiddenPhases) += 1;
    }
    first = false;
    wasVisible = visible;
  }
  EXPECT_TRUE(minimap.Dots().empty());
  EXPECT_EQ(shownPhases, 3);
  EXPECT_EQ(hiddenPhases, 3);
}

TEST_F(Minimap_Test, ADotOfDurationZeroNeverShowsButIsTheFirstRecentPosition) {
  float x = -1.0f;
  float z = -1.0f;
  EXPECT_FALSE(minimap.Next_Event_Position(x, z)) << "no dot yet";
  Time_Manager::Client_Clock().Set_Time(12.0f);
  minimap.Add_Blinking_Dot(0xFFFFFFFFu, {30.0f, 4.0f, 40.0f}, 0.0f);
  // The dot was stamped at 12.0 with no duration, so it is already over at its first update. Its
  // position is remembered all the same, separately from the list of dots.
  minimap.Update_Dots(12.0f, 0);
  EXPECT_TRUE(minimap.Dots().empty());
  ASSERT_TRUE(minimap.Next_Event_Position(x, z));
  EXPECT_FLOAT_EQ(x, 30.0f);
  EXPECT_FLOAT_EQ(z, 40.0f);
}

TEST_F(Minimap_Test, TheRecentPositionsCycleThroughTheLastFourNewestFirst) {
  for (int32_t i = 1; i <= 5; ++i) {
    minimap.Add_Blinking_Dot(0xFFFFFFFFu, {static_cast<float>(i), 0.0f, 0.0f}, 0.0f);
  }
  std::vector<float> order;
  // Only four positions are kept, so the first dot's is lost. The fifth call has passed the oldest
  // and starts again at the newest.
  for (int32_t i = 0; i < 5; ++i) {
    float x = 0.0f;
    float z = 0.0f;
    ASSERT_TRUE(minimap.Next_Event_Position(x, z));
    order.push_back(x);
  }
  EXPECT_EQ(order, (std::vector<float>{5.0f, 4.0f, 3.0f, 2.0f, 5.0f}));
}

TEST_F(Minimap_Test, ACircleOfPeriodTwoAndCountThreeShrinksThreeTimesAndGoesAfterSixSeconds) {
  Time_Manager::Client_Clock().Set_Time(10.0f);
  minimap.Add_Collapsing_Circle(0xFF00FF00u, {1.0f, 0.0f, 1.0f}, 2.0f, 3.0f);
  const struct {
    float age;
    std::vector<float> radii;
  } cases[] = {
      {0.0f, {80.0f}}, {1.0f, {40.0f}}, {2.0f, {80.0f}}, {5.5f, {20.0f}}, {6.0f, {80.0f}}, {6.05f, {}},
  };
  // The radius falls from 80 to 0 over each period of 2 seconds: at 5.5 the circle is 1.5 into its
  // third period, so 80 * (1 - 1.5 / 2) = 20. At exactly 2 * 3 = 6 seconds it is still there, back
  // at 80, and it goes only once that age is passed.
  for (const auto &entry : cases) {
    const std::vector<float> radii = minimap.Update_Circles(10.0f + entry.age);
    ASSERT_EQ(radii.size(), entry.radii.size()) << "age " << entry.age;
    for (size_t i = 0; i < radii.size(); ++i) {
      EXPECT_NEAR(radii[i], entry.radii[i], 1e-3f) << "age " << entry.age;
    }
  }
}

TEST_F(Minimap_Test, TheBandsCoverEveryRowOnceAndAPassTakesThirtyOneFrames) {
  Build_Wide();
  // This first update paints everything and leaves the band at 0; the pass by bands starts with
  // the next one.
  minimap.Update_Picture(ground);
  EXPECT_EQ(minimap.Band(), 0);
  EXPECT_EQ(minimap.Band_Start(0), 0);
  EXPECT_EQ(minimap.Band_Start(Minimap::BAND_COUNT), 8);
  // Starts that never fall, running from 0 to 8, mean that no row is skipped or painted twice.
  // There are more bands than rows, so some bands are empty.
  for (int32_t band = 0; band < Minimap::BAND_COUNT; ++band) {
    EXPECT_LE(minimap.Band_Start(band), minimap.Band_Start(band + 1));
  }
  for (int32_t frame = 1; frame <= Minimap::BAND_COUNT; ++frame) {
    minimap.Update_Picture(ground);
    EXPECT_EQ(minimap.Band(), frame);
  }
  minimap.Update_Picture(ground);
  EXPECT_EQ(minimap.Band(), 0) << "the 31st frame uploads and starts again";
}

TEST_F(Minimap_Test, SwitchingTheMilitaryLayerOffRepaintsTheWholePictureAtTheNextFrame) {
  Build_Wide();
  // A soldier on the tile painted at the top row of the map, an ox on the
  // bottom one.
  ground.objects[{0, 19}] = {Minimap::SHOW_MILITARY, 0xFFFF0000u};
  ground.objects[{0, 0}] = {Minimap::SHOW_ECONOMIC, 0xFF0000FFu};
  minimap.Update_Picture(ground);
  const Bitmap &painted = minimap.Working_Picture();
  EXPECT_EQ(Pixel(painted, 0, 2), 0xFFFF0000u);
  EXPECT_EQ(Pixel(painted, 0, 5), 0xFF0000FFu);
  // Moves the pass on to band 1, so that the change of layers comes in the middle of a pass. If
  // painting merely went on from there, the soldier's row would keep its old colour.
  minimap.Update_Picture(ground);
  ASSERT_EQ(minimap.Band(), 1);

  minimap.Set_Display_Flags(Minimap::SHOW_ECONOMIC | Minimap::SHOW_RESOURCES);
  EXPECT_TRUE(minimap.Needs_Refresh());
  minimap.Update_Picture(ground);
  // A change of layers drops the pass under way: one update repaints the whole map and puts the
  // band back to 0.
  EXPECT_EQ(minimap.Band(), 0);
  EXPECT_FALSE(minimap.Needs_Refresh());
  EXPECT_EQ(Pixel(painted, 0, 2), Picture_Pixel(0, 2)) << "the soldier's row, far from band 1";
  EXPECT_EQ(Pixel(painted, 0, 5), 0xFF0000FFu);

  minimap.Set_Display_Flags(Minimap::SHOW_ECONOMIC | Minimap::SHOW_RESOURCES);
  EXPECT_FALSE(minimap.Needs_Refresh()) << "the same layers again change nothing";
}

TEST_F(Minimap_Test, APixelTakesTheFirstSeenObjectOfTheTilesAroundItRowByRow) {
  // 4 x 4 tiles under 8 x 8 pixels: two pixels a tile each way, and each
  // pixel searches the tile under it and those one column left and one row
  // nearer.
  minimap.Build(4, 4, "", "Maps\\Wide\\Wide_minimap.tga");
  minimap.Show();
  constexpr uint32_t A = 0xFFAA0000u;
  constexpr uint32_t B = 0xFF00BB00u;
  // Pixel (4, 2) lies on tile (2, 2), which holds B, but its search begins in tile row 1 and meets
  // A at (1, 1) first. Pixel (6, 3) lies on tile (3, 2) and searches columns 2 and 3 only, so it
  // misses A and finds B in row 2.
  ground.objects[{1, 1}] = {Minimap::SHOW_ECONOMIC, A};
  ground.objects[{2, 2}] = {Minimap::SHOW_ECONOMIC, B};
  ground.objects[{0, 3}] = {Minimap::SHOW_ECONOMIC, 0xFFCCCCCCu};
  ground.hidden.insert({0, 3});
  minimap.Update_Picture(ground);
  const struct {
    uint32_t column;
    uint32_t row;
    uint32_t colour;
    const char *why;
  } cases[] = {
      {2, 4, A, "tile (1, 1) itself"},
      {3, 5, A, "the same tile's other pixel"},
      {4, 2, A, "tile (2, 2) searches row 1 before row 2"},
      {6, 3, B, "tile (3, 2) finds B in row 2"},
      {0, 0, (Picture_Pixel(0, 0) >> 1) & 0x7F7F7F7Fu, "the object on a hidden tile is not shown"},
      {7, 7, Picture_Pixel(7, 7), "nothing near: the picture"},
  };
  for (const auto &entry : cases) {
    EXPECT_EQ(Pixel(minimap.Working_Picture(), entry.column, entry.row), entry.colour) << entry.why;
  }
}

TEST_F(Minimap_Test, AHiddenMinimapPaintsNothing) {
  minimap.Build(40, 20, "", "Maps\\Wide\\Wide_minimap.tga");
  ground.allHidden = true;
  // Show was not called, so even an entirely hidden map darkens nothing, and the refresh stays
  // pending.
  minimap.Update_Picture(ground);
  EXPECT_EQ(Pixel(minimap.Working_Picture(), 3, 3), Picture_Pixel(3, 3));
  EXPECT_TRUE(minimap.Needs_Refresh());
}

}  // namespace

}  // namespace minimap_test
