/*
 * Checks the lighting pages of a landscape: how tiles are spread over them, how shadows darken and
 * lighten texels, and how the data reacts to lost textures and new settings. A fake landscape
 * supplies the ground, and a driver hands out page textures that log their uploads instead of
 * touching a device. Tests prepare the pages first, then change a tile through the shared working
 * mask and read the log to see which page and texels were sent.
 */
#include "Engine_Fixture.h"
#include "Terrain_Fakes.h"

#include "v/Rasteriser/DirectX_8/DirectX_8_Landscape_data.h"
#include "v/Rasteriser/DirectX_8/Driver_dynamic_texture.h"
#include "v/Rasteriser/DirectX_8/Engine_Load_Progress_Callback.h"
#include "v/Rasteriser/DirectX_8/Graphics_settings.h"

#include <memory>

namespace landscape_data_test {

namespace {

// The page pointer serves to tell which texture was written and does not own it. The texels are
// copied out at upload time, so a later change to the source bitmap cannot alter the record.
struct Upload {
  const Driver_dynamic_texture *page;
  uint32_t left, top, width, height;
  // The uploaded texels, row by row.
  std::vector<uint8_t> texels;
};

// Holds a reference to the driver's log, so a page must not outlive the driver that made it.
class Page_texture : public Driver_dynamic_texture {
 public:
  explicit Page_texture(std::vector<Upload> &log) : log(log) {}
  void Upload_Region(const Bitmap &bitmap, const platform::Pixel_Rect &source, uint32_t left,
                     uint32_t top) override {
    Upload upload{this, left, top, source.Width(), source.Height(), {}};
    // The right and bottom edges of the source are exclusive, matching the width and height
    // recorded above.
    for (uint32_t y = source.top; y < source.bottom; ++y) {
      for (uint32_t x = source.left; x < source.right; ++x) upload.texels.push_back(bitmap.Get_Byte(x, y));
    }
    log.push_back(std::move(upload));
  }
  void Release_Device_Texture() override {}
  void Recreate_Device_Texture() override {}
  Rasteriser_texture *Get_Texture() const override { return nullptr; }

 private:
  std::vector<Upload> &log;
};

// Shadow texels per tile from the options, as the device driver has them,
// and pages that keep what is uploaded into them.
class Page_driver : public Recording_Rasteriser_driver {
 public:
  using Recording_Rasteriser_driver::Recording_Rasteriser_driver;
  // Read from the options at each call, which lets a test choose another density before it builds
  // its landscape data.
  uint32_t shadow_density() const override {
    return static_cast<uint32_t>(Options().shadow_pixel_density_per_tile.Get());
  }
  // The requested size and format are ignored, because a page only records what is sent to it.
  std::unique_ptr<Driver_dynamic_texture> create_dynamic_texture(uint32_t &, uint32_t &, uint32_t, int32_t,
                                                                 int32_t) override {
    return std::make_unique<Page_texture>(uploads);
  }
  std::vector<Upload> uploads;
};

// Keeps the announced number apart from the steps taken, so a test can compare the promise with
// the work done. Texture passes are ignored.
class Counting_progress : public Engine_Load_Progress_Callback {
 public:
  void Begin_Landscape_Pass(uint32_t count) override { announced = count; }
  void End_Pass() override { ++ends; }
  void Step_Landscape_Pass() override { ++steps; }
  void Begin_Texture_Pass(uint32_t) override {}
  void Step_Texture_Pass() override {}
  uint32_t announced = 0;
  uint32_t steps = 0;
  int ends = 0;
};

class Landscape_data_Test : public Engine_Fixture {
 protected:
  Page_driver driver{nullptr, options, true, 640, 480};
};

}  // namespace

TEST_F(Landscape_data_Test, Pages_Cover_The_Landscape_At_The_Shadow_Density) {
  struct Case {
    uint32_t w, h;
    int32_t density;
    uint32_t perPage, across, down;
  };
  // A page is 256 texels wide, so a density of 4 puts 64 tiles on a side and a density of 256 puts
  // one. Page counts round up: 150 tiles need 3 pages and 65 need 2. A density of 0 must not
  // divide by zero and gives 256 tiles, as a density of 1 would.
  for (const Case c : {Case{150, 100, 4, 64, 3, 2}, Case{64, 64, 4, 64, 1, 1}, Case{65, 1, 4, 64, 2, 1},
                       Case{10, 10, 256, 1, 10, 10}, Case{10, 10, 0, 256, 1, 1}}) {
    options.shadow_pixel_density_per_tile = c.density;
    Fake_landscape landscape(c.w, c.h);
    landscape.maskSide = 4;
    DirectX_8::Specific_landscape_data data(driver, landscape, nullptr);
    data.Prepare_Lighting_Pages();
    EXPECT_EQ(data.Tiles_Per_Page_Side(), c.perPage) << c.w << " x " << c.h << " at " << c.density;
    EXPECT_EQ(data.Pages_Across(), c.across);
    EXPECT_EQ(data.Pages_Down(), c.down);
    EXPECT_NE(data.Page_Texture(c.across - 1, c.down - 1), nullptr);
    // One past the last column is outside the grid and yields null, not a neighbouring page.
    EXPECT_EQ(data.Page_Texture(c.across, 0), nullptr);
  }
}

TEST_F(Landscape_data_Test, A_Darkened_Texel_Uploads_As_Shade_Into_The_Tiles_Place_And_Lightens_Back) {
  Fake_landscape landscape(150, 100);
  DirectX_8::Specific_landscape_data data(driver, landscape, nullptr);
  data.Prepare_Lighting_Pages();
  // Every page starts fully lit: shade 0 over the whole page.
  ASSERT_EQ(driver.uploads.size(), 6u);
  EXPECT_EQ(driver.uploads[0].width, 256u);
  EXPECT_EQ(std::count(driver.uploads[0].texels.begin(), driver.uploads[0].texels.end(), 0), 256 * 256);
  driver.uploads.clear();

  // In the mask a set bit leaves the texel lit and a cleared bit puts it in shadow. The same mask
  // must still be in place for the lightening below, since that takes off the shape it finds
  // there.
  Bitmap &shape = data.Working_Mask();
  shape.Fill_Full();
  shape.Set_Mask_Bit(1, 2, false);
  data.Darken_Tile(65, 1);
  ASSERT_EQ(driver.uploads.size(), 1u);
  const Upload &dark = driver.uploads[0];
  // Tile 65 is the second tile of the second page: 65 - 64 = 1, times 4 texels gives a left edge
  // of 4. Row 1 lies on the first page row and also starts at 4.
  EXPECT_EQ(dark.page, data.Page_Texture(1, 0));
  EXPECT_EQ(dark.left, 4u);
  EXPECT_EQ(dark.top, 4u);
  ASSERT_EQ(dark.texels.size(), 16u);
  for (uint32_t i = 0; i < 16; ++i) {
    // Column 1 of row 2 is texel 2 * 4 + 1 = 9, the one cleared in the mask.
    EXPECT_EQ(dark.texels[i], i == 2 * 4 + 1 ? 64 : 0) << "texel " << i;
  }
  EXPECT_FALSE(data.Lighten_Tile(65, 1));
  EXPECT_EQ(std::count(driver.uploads[1].texels.begin(), driver.uploads[1].texels.end(), 0), 16);
  // Off the grid nothing happens.
  data.Darken_Tile(150, 0);
  // The grid ends at column 149 and row 99, so both calls are just outside and must not add an
  // upload.
  EXPECT_FALSE(data.Lighten_Tile(0, 100));
  EXPECT_EQ(driver.uploads.size(), 2u);
}

TEST_F(Landscape_data_Test, Two_Shadows_On_A_Texel_Come_Off_One_At_A_Time) {
  Fake_landscape landscape(4, 4);
  DirectX_8::Specific_landscape_data data(driver, landscape, nullptr);
  data.Prepare_Lighting_Pages();
  data.Working_Mask().Fill_Full();
  data.Working_Mask().Set_Mask_Bit(0, 0, false);
  data.Darken_Tile(2, 2);
  data.Darken_Tile(2, 2);
  // The result says whether the tile still has a shadow after the removal. Overlapping shadows are
  // remembered separately, so the first removal must not light the texel.
  EXPECT_TRUE(data.Lighten_Tile(2, 2)) << "one shadow still lies there";
  EXPECT_FALSE(data.Lighten_Tile(2, 2));
  // In the tile's light mask fully lit is 255, whereas an uploaded page stores shade, where fully
  // lit is 0.
  EXPECT_EQ(data.Tile_Light_Mask(2, 2)->Get_Byte(0, 0), 255);
}

TEST_F(Landscape_data_Test, A_Page_That_Lost_Its_Pixels_Asks_The_Landscape_For_Its_Shadows) {
  Fake_landscape landscape(4, 4);
  DirectX_8::Specific_landscape_data data(driver, landscape, nullptr);
  data.Prepare_Lighting_Pages();
  // Releasing and restoring stands for a device loss. The landscape has to be asked once to put
  // its shadows back.
  driver.Release_Dynamic_Textures();
  driver.Restore_Dynamic_Textures();
  EXPECT_EQ(landscape.lightingRefreshes, 1);
  driver.uploads.clear();
  data.Refresh_Tile(3, 3);
  EXPECT_EQ(driver.uploads.size(), 1u);
}

TEST_F(Landscape_data_Test, Building_Reports_Every_Point_And_Tile) {
  Fake_landscape landscape(5, 3);
  Counting_progress progress;
  DirectX_8::Specific_landscape_data data(driver, landscape, &progress);
  // The corner points outnumber the tiles by one in each direction: 6 * 4 = 24 points and 5 * 3 =
  // 15 tiles make 39 steps. The constructor does the whole pass, so the counts are complete as
  // soon as it returns.
  EXPECT_EQ(progress.announced, 6u * 4u + 5u * 3u);
  EXPECT_EQ(progress.steps, progress.announced);
  EXPECT_EQ(progress.ends, 1);
}

TEST_F(Landscape_data_Test, Flat_Ground_Under_A_Sun_Overhead_Has_Its_Light_Straight_Up_In_Tangent_Space) {
  Fake_landscape landscape(3, 3);
  DirectX_8::Specific_landscape_data data(driver, landscape, nullptr);
  Colour up;
  // The light vectors are stored packed as colours, so the expected direction goes through the
  // same packing and the comparison can be exact.
  up.From_Normal({0.0f, 1.0f, 0.0f});
  for (const Colour corner : data.Corner_Light_Vectors(1, 1)) {
    EXPECT_EQ(corner.argb, up.argb);
  }
}

TEST_F(Landscape_data_Test, New_Graphics_Settings_Reach_The_Landscape_While_Its_Data_Lives) {
  Fake_landscape landscape(4, 4);
  // Taken as a copy, so the settings passed in are separate from the block the driver holds and
  // may replace.
  const Graphics_settings settings = driver.Current_Graphics_Settings();
  {
    // The driver knows the landscape for as long as this object lives. The inner scope ends that
    // life, after which the driver must forget the landscape and applying settings again must not
    // rebuild it.
    auto data = driver.create_landscape_data(landscape, nullptr);
    EXPECT_EQ(driver.Current_Landscape(), &landscape);
    ASSERT_TRUE(driver.Apply_Graphics_Settings(settings));
    EXPECT_EQ(landscape.rebuilds, 1);
    EXPECT_EQ(landscape.reloads, 1);
  }
  EXPECT_EQ(driver.Current_Landscape(), nullptr);
  ASSERT_TRUE(driver.Apply_Graphics_Settings(settings));
  EXPECT_EQ(landscape.rebuilds, 1);
}

}  // namespace landscape_data_test
