/*
 * Draws textured geometry on a real GL device and reads pixels back to see that it landed where it
 * should. Setup writes two single-colour textures and opens a small display whose frames start
 * black. The test fetches materials from the cache, writes vertices and indices into the geometry
 * batcher between the start and end of a frame, and samples the back buffer afterwards.
 */
#include "Gl_Display.h"
#include "Test_services.h"
#include "Texture_Files.h"

#include "platform/Registry.h"
#include "platform/Window.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Geometry_batcher.h"
#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Structures/Bitmap.h"

#include <gtest/gtest.h>

#include <cstring>

namespace material_gl_test {

namespace {

using Pool = DirectX_8::Geometry_batcher::Pool;

constexpr int32_t SIDE = 64;

// Copied byte for byte into the batcher's vertex memory, so the order and size of the fields must
// match the layout of the one-texture pool: eight values of four bytes, 32 in total.
struct Screen_vertex {
  float x, y, z, rhw;
  uint32_t diffuse, specular;
  float u, v;
};

class Material_Gl_Test : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.Mounted());
    files.Write_Tga("Red.tga", 16, 16, 0xFF0000);
    files.Write_Tga("Green.tga", 16, 16, 0x00FF00);
    ASSERT_TRUE(Open_Gl_Display(window, options, services, SIDE, display, driver));
  }

  // Queues one list of triangles under a material. Room is locked for the vertices and a third as
  // many triangles as there are indices, then the indices follow, counted from the first corner of
  // this call. Batch mode 1 sends the corners as clip-space positions to be clipped, and mode 0 as
  // screen positions; the mode is put back to 0 for the next caller.
  void Write(Cached_material &material, const bool clipped, std::initializer_list<Screen_vertex> corners,
             std::initializer_list<uint16_t> indices) {
    driver->batch_mode(clipped ? 1 : 0);
    uint8_t *out = driver->Batcher()->Lock_Vertices(Pool::ONE_TEXTURE, material, static_cast<uint32_t>(corners.size()),
                                                    static_cast<uint32_t>(indices.size() / 3));
    ASSERT_NE(out, nullptr);
    std::memcpy(out, corners.begin(), corners.size() * sizeof(Screen_vertex));
    driver->Batcher()->Append_Indices(Pool::ONE_TEXTURE, {indices.begin(), indices.size()});
    driver->batch_mode(0);
  }

  // Drops the alpha byte, so that the expected values compare colour alone.
  Colour At(const Bitmap &picture, const uint32_t x, const uint32_t y) {
    return Colour(picture.Get_Pixel(x, y).argb & 0x00FFFFFFu);
  }

  Texture_Files files;
  platform::Window window{"materials", SIDE, SIDE, false};
  platform::Registry registry;
  Engine_options options{registry};
  Test_services services;
  // Declared after the window, options and services it is built on, so it is destroyed before
  // them. It owns the driver; the pointer below merely refers to it.
  std::unique_ptr<Display_system> display;
  DirectX_8::Driver *driver = nullptr;
};

constexpr uint32_t WHITE = 0xFFFFFFFFu;
// The alpha of the specular colour carries the fog factor, and a full 255 leaves the texture
// colour unfogged.
constexpr uint32_t NO_FOG = 0xFF000000u;

}  // namespace

// On a 64-pixel target, clip x from 0 to 9 runs from pixel 32 to pixel 320, so clipping has to cut
// the green shape at 64. Clip y from -1 to 0 covers the lower half. Since y points up in clip
// space and down on the screen, the index orders differ, yet both shapes wind clockwise as seen.
TEST_F(Material_Gl_Test, Textured_Squares_And_A_Clipped_Triangle_Cover_Their_Regions) {
  Material_cache &cache = display->Materials();
  Cached_material *red = cache.Get_By_Base_Name("Red.tga", false, false, true, true, nullptr, 0, 0, 0, nullptr, 1);
  Cached_material *green = cache.Get_By_Base_Name("Green.tga", false, false, true, true, nullptr, 0, 0, 0, nullptr, 1);
  ASSERT_NE(red, nullptr);
  ASSERT_NE(green, nullptr);
  // The second frame repeats the drawing after a present, so the batcher has to work again once
  // its first batches are gone.
  for (int frame = 0; frame < 2; ++frame) {
    ASSERT_TRUE(driver->begin_frame());
    // The left half red, in screen space.
    Write(*red, false,
          {{0, 0, 0.5f, 1, WHITE, NO_FOG, 0, 0}, {32, 0, 0.5f, 1, WHITE, NO_FOG, 1, 0},
           {0, 64, 0.5f, 1, WHITE, NO_FOG, 0, 1}, {32, 64, 0.5f, 1, WHITE, NO_FOG, 1, 1}},
          {0, 1, 2, 2, 1, 3});
    // Green over the lower right quarter, from clip space far beyond the right edge.
    Write(*green, true,
          {{0.0f, -1.0f, 0.25f, 1, WHITE, NO_FOG, 0, 0}, {9.0f, -1.0f, 0.25f, 1, WHITE, NO_FOG, 1, 0},
           {0.0f, 0.0f, 0.25f, 1, WHITE, NO_FOG, 0, 1}, {9.0f, 0.0f, 0.25f, 1, WHITE, NO_FOG, 1, 1}},
          {0, 2, 1, 1, 2, 3});
    driver->end_frame();
    if (frame == 0) {
      driver->present();
    }
  }
  Bitmap picture;
  // Read before the second frame is presented, while the back buffer still holds it.
  ASSERT_TRUE(driver->Read_Back_Buffer(picture));
  EXPECT_EQ(At(picture, 8, 8).argb, 0xFF0000u);
  EXPECT_EQ(At(picture, 24, 56).argb, 0xFF0000u);
  EXPECT_EQ(At(picture, 48, 48).argb, 0x00FF00u);
  EXPECT_EQ(At(picture, 62, 62).argb, 0x00FF00u);
  // The upper right quarter is covered by neither shape, so it shows the black of the clear.
  EXPECT_EQ(At(picture, 48, 16).argb, 0x000000u);
  driver->present();
  cache.Release(red);
  cache.Release(green);
}

}  // namespace material_gl_test
