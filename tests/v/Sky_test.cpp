/*
 * Loads skies from folders written by the tests and checks the shadow map and face materials they
 * end up with. A square map keeps its bytes, an oblong or missing one is replaced, and a face
 * without a picture stays null.
 */
#include "Driver_Fixture.h"
#include "Texture_Files.h"
#include "tests/v/Bitmap_Fixtures.h"

#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Rasteriser/DirectX_8/Sky.h"

namespace sky_test {

namespace {

// A palettised ".pcx" of one colour index, width x height.
std::string Flat_Pcx(const uint32_t width, const uint32_t height) {
  using namespace bitmap_fixtures;
  std::vector<uint8_t> bytes = Pcx_Header(width, height, 1, width);
  for (uint32_t i = 0; i < width * height; ++i) {
    // PCX marks a run by setting the two top bits of a byte, so 0x07 stands as one literal pixel
    // and needs no run count.
    Append(bytes, {0x07});
  }
  Append_Pcx_Palette(bytes);
  return {bytes.begin(), bytes.end()};
}

class Sky_Test : public Driver_Fixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.Mounted());
    Make_Driver();
  }
  Texture_Files files;
};

}  // namespace

TEST_F(Sky_Test, A_Square_Palettised_Shadow_Map_Is_Kept_And_Faces_Found_Are_Made) {
  files.Write("Sky/sky_shadow_map.pcx", Flat_Pcx(8, 8));
  files.Write_Tga("Sky/sky_top.tga", 8, 8, 0x4080FF);
  Sky sky(Colour::Blue, {1.0f, 1.0f, 1.0f}, Colour::White);
  // The direction is normalised: 1 / sqrt(3) = 0.57735.
  EXPECT_NEAR(sky.Direction().x, 0.57735f, 1e-5f);
  sky.Load(display->Materials(), "Sky\\");
  ASSERT_NE(sky.Shadow_Map(), nullptr);
  EXPECT_EQ(sky.Shadow_Map()->Get_Width(), 8u);
  EXPECT_EQ(sky.Shadow_Map()->Get_Byte(3, 3), 7);
  EXPECT_NE(sky.Face_Material(Sky::TOP), nullptr);
  EXPECT_EQ(sky.Face_Material(Sky::LEFT), nullptr);
  sky.Load(display->Materials(), "Sky\\");  // the old faces go first
  // One reference, not two, shows that the second load gave up what the first one held.
  EXPECT_EQ(sky.Face_Material(Sky::TOP)->Reference_Count(), 1);
}

TEST_F(Sky_Test, An_Oblong_Or_Missing_Shadow_Map_Becomes_A_Fully_Lit_Sixteen_Square) {
  files.Write("Oblong/sky_shadow_map.pcx", Flat_Pcx(64, 32));
  // One folder holds a 64 x 32 map and the other was never written; both must end in the same 16 x
  // 16 grey map of 255.
  for (const char *folder : {"Oblong\\", "Nowhere\\"}) {
    Sky sky(Colour::Blue, {1.0f, 1.0f, 1.0f}, Colour::White);
    sky.Load(display->Materials(), folder);
    const Bitmap *map = sky.Shadow_Map();
    ASSERT_NE(map, nullptr) << folder;
    EXPECT_EQ(map->Get_Width(), 16u);
    EXPECT_EQ(map->Get_Height(), 16u);
    EXPECT_EQ(map->Get_Format().type, Pixel_format::GREY);
    EXPECT_EQ(map->Get_Byte(0, 0), 255);
    EXPECT_EQ(map->Get_Byte(15, 15), 255);
  }
}

}  // namespace sky_test
