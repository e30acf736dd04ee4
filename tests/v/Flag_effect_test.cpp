/*
 * Checks the waving cloth, the highlight map computed for it and the vertex and index streams it
 * fills. The recording driver stands in for the graphics device: a sphere map asks it for a
 * dynamic texture, accepts the size it answers with, and sends its bitmap through the driver's
 * part of that texture into one list of uploads. That list belongs to the driver and outlives the
 * release and restore of the textures, so the tests can compare uploads from before and after a
 * reset.
 */
#include "Recording_Rasteriser_driver.h"
#include "Test_services.h"

#include "platform/Registry.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Driver_dynamic_texture.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Flag_effect.h"
#include "v/Structures/Flag_effect_spherical_map.h"
#include "v/Structures/Sphere_map_dynamic_texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace flag_effect_test {

namespace {

// The driver's half of a dynamic texture, keeping every upload.
class Recording_dynamic_part : public Driver_dynamic_texture {
 public:
  struct Upload {
    Bitmap bitmap;
    platform::Pixel_Rect source;
    uint32_t left, top;
  };
  // Keeps a reference to the caller's list, so the driver that owns the list must outlive its
  // textures.
  explicit Recording_dynamic_part(std::vector<Upload> &uploads) : uploads(uploads) {}
  void Upload_Region(const Bitmap &bitmap, const platform::Pixel_Rect &source, const uint32_t left,
                     const uint32_t top) override {
    uploads.push_back({bitmap, source, left, top});
  }
  void Release_Device_Texture() override { released = true; }
  void Recreate_Device_Texture() override { released = false; }
  Rasteriser_texture *Get_Texture() const override { return nullptr; }
  std::vector<Upload> &uploads;
  bool released = false;
};

// Gives dynamic textures a side of its choosing.
class Dynamic_driver : public Recording_Rasteriser_driver {
 public:
  using Recording_Rasteriser_driver::Recording_Rasteriser_driver;
  // Width and height go in as the wanted size and come out as the granted one. With side at 64 a
  // request for 128 x 128 becomes 64 x 64; with side at 0 the request stands.
  std::unique_ptr<Driver_dynamic_texture> create_dynamic_texture(uint32_t &width, uint32_t &height,
                                                                          uint32_t, int32_t, int32_t) override {
    if (side != 0) {
      width = height = side;
    }
    return std::make_unique<Recording_dynamic_part>(uploads);
  }
  uint32_t side = 0;
  std::vector<Recording_dynamic_part::Upload> uploads;
};

// The member order matters: options need the registry, the display needs options and services, and
// the driver needs the display, and members are built in the order declared.
class Flag_effect_Test : public testing::Test {
 protected:
  platform::Registry registry;
  Engine_options options{registry};
  Test_services services;
  Display_system display{options, services};
  Dynamic_driver driver{&display, options, true, 640, 480};
  const Vec3<float> light{-0.70710677f, 0.0f, -0.70710677f};
};

}  // namespace

TEST_F(Flag_effect_Test, Sphere_Map_Texels_Face_The_Viewer_At_The_Centre_And_Lie_On_The_Rim_At_The_Corners) {
  const Vec3<float> centre = Spherical_map::Texel_Direction(64, 64, 128, 128);
  EXPECT_EQ(centre.x, 0.0f);
  EXPECT_EQ(centre.y, 0.0f);
  EXPECT_EQ(centre.z, -1.0f);
  // Corners lie outside the circle inscribed in the map, about 1.41 radii from its centre for
  // column 0, row 0. Their directions are brought back to length 1 with no depth, which gives a
  // point on the rim.
  for (const auto &[column, row] : {std::pair{0u, 0u}, std::pair{127u, 127u}, std::pair{0u, 127u}}) {
    const Vec3<float> corner = Spherical_map::Texel_Direction(column, row, 128, 128);
    EXPECT_NEAR(std::hypot(corner.x, corner.y), 1.0f, 1e-6f);
    EXPECT_EQ(corner.z, 0.0f);
  }
}

TEST_F(Flag_effect_Test, The_Highlight_Is_Brightest_On_The_Ring_20_Degrees_From_The_Light) {
  const Flag_effect_spherical_map map(driver, 128, light);
  const float angle = 0.34906584f;
  // The light turned 20 degrees about y.
  const Vec3<float> onRing{light.x * std::cos(angle) + light.z * std::sin(angle), 0.0f,
                           -light.x * std::sin(angle) + light.z * std::cos(angle)};
  struct Case {
    Vec3<float> direction;
    uint32_t rgb;
  } cases[] = {
      {onRing, 0x262626u},
      {{-light.x, -light.y, -light.z}, 0x040404u},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(map.Colour_At(c.direction).argb, c.rgb);
  }
  EXPECT_LT(map.Colour_At(light).Get_Red(), 38) << "the light's own direction is off the ring";
  EXPECT_GE(map.Colour_At(light).Get_Red(), 4);
}

TEST_F(Flag_effect_Test, A_Sphere_Map_Uploads_Its_Whole_Bitmap_At_The_Size_The_Driver_Gave_And_Again_After_A_Reset) {
  driver.side = 64;
  Flag_effect_spherical_map map(driver, 128, light);
  Sphere_map_dynamic_texture &texture = map.Texture();
  EXPECT_EQ(texture.Width(), 64u);
  ASSERT_EQ(driver.uploads.size(), 1u);
  // A copy, not a reference: the restore below adds a second upload, which may move the vector's
  // elements.
  const Recording_dynamic_part::Upload first = driver.uploads[0];
  EXPECT_EQ(first.source.left, 0u);
  EXPECT_EQ(first.source.top, 0u);
  EXPECT_EQ(first.source.Width(), 64u) << "the last column goes up too";
  EXPECT_EQ(first.source.Height(), 64u) << "the last row goes up too";
  EXPECT_EQ(first.bitmap.Get_Width(), 64u);
  EXPECT_EQ(&map.Texture(), &texture) << "computed once";
  EXPECT_EQ(driver.uploads.size(), 1u);

  driver.Release_Dynamic_Textures();
  auto *part = static_cast<Recording_dynamic_part *>(texture.Driver_Part());
  EXPECT_TRUE(part->released);
  // Restoring has to upload again, since a newly made device texture does not hold the old pixels.
  driver.Restore_Dynamic_Textures();
  EXPECT_FALSE(part->released);
  ASSERT_EQ(driver.uploads.size(), 2u);
  const auto &again = driver.uploads[1].bitmap;
  for (const uint32_t y : {0u, 20u, 32u, 63u}) {
    for (const uint32_t x : {0u, 13u, 32u, 63u}) {
      EXPECT_EQ(again.Get_Pixel(x, y), first.bitmap.Get_Pixel(x, y)) << x << "," << y;
    }
  }
}

TEST_F(Flag_effect_Test, The_Cloth_Waves_Everywhere_But_At_The_Pole_And_Repeats) {
  Flag_effect flag(driver, 50, 50);
  EXPECT_EQ(flag.Vertex_Count(), 2500u);
  // 49 x 49 cells with two triangles each.
  EXPECT_EQ(flag.Triangle_Count(), 4802u);
  flag.Move_Cloth(0);
  // Copied because later calls to Move_Cloth change the positions, and this state is compared at
  // the end.
  const std::vector<Vec3<float>> atZero = flag.Positions();
  // Starts at column 1 because column 0 is the pole, which stays at depth 0.
  for (uint32_t j = 1; j < 50; ++j) {
    bool displaced = false;
    for (uint32_t i = 0; i < 50; ++i) {
      displaced = displaced || atZero[i * 50 + j].z != 0.0f;
    }
    EXPECT_TRUE(displaced) << "column " << j;
  }
  for (const uint32_t time : {0u, 1234u, 99999u}) {
    flag.Move_Cloth(time);
    for (uint32_t i = 0; i < 50; ++i) {
      ASSERT_EQ(flag.Positions()[i * 50].z, 0.0f) << "the pole at " << time;
    }
  }
  // The last move was to 99999, so exact equality with the start shows that the shape follows from
  // the time given and does not build up from one move to the next.
  flag.Move_Cloth(314159);
  for (size_t k = 0; k < atZero.size(); ++k) {
    ASSERT_EQ(flag.Positions()[k].z, atZero[k].z) << k;
  }
}

TEST_F(Flag_effect_Test, Streams_Cover_The_Grid_With_Two_Triangles_Per_Cell) {
  Flag_effect flag(driver, 3, 2);
  std::vector<uint16_t> indices(flag.Triangle_Count() * 3);
  // The base of 10 is added to each index. The first cell has corners 0, 1, 3 and 4, which gives
  // the triangles 10, 11, 13 and 13, 11, 14.
  flag.Fill_Indices(indices.data(), 10);
  EXPECT_EQ(indices, (std::vector<uint16_t>{10, 11, 13, 13, 11, 14, 11, 12, 14, 14, 12, 15}));
  std::vector<float> uv(flag.Vertex_Count() * 3);
  // The stride is in bytes and may be wider than the two floats checked here. Vertex 3 starts the
  // second of two rows, hence 1 / 2 below.
  flag.Fill_Texture_Coords(uv.data(), 3 * sizeof(float));
  EXPECT_FLOAT_EQ(uv[2 * 3], 2.0f / 3.0f) << "the last column stops short of 1";
  EXPECT_FLOAT_EQ(uv[3 * 3 + 1], 0.5f);
  std::vector<uint32_t> colours(flag.Vertex_Count());
  flag.Light_Vertices(colours.data(), sizeof(uint32_t));
  // Border normals face the viewer, (0, 0, -1): N.L = 0.707.
  EXPECT_EQ(colours[0], 0x80B4B4B4u);
}

}  // namespace flag_effect_test
