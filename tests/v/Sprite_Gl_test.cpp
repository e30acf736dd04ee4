/*
 * Draws sprites through the OpenGL display into a small window and compares pixels read back from
 * it. Each test makes a picture with a different colour in each quarter, loads it as a sprite,
 * draws it in a frame of its own and probes chosen points, so a flipped, shifted or badly joined
 * picture shows as a wrong colour.
 */
#include "Gl_Display.h"
#include "Test_services.h"

#include "platform/Registry.h"
#include "platform/Window.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Sprite_manager.h"

#include <gtest/gtest.h>

namespace sprite_gl_test {

namespace {

constexpr uint32_t SIDE = 128;

class Sprite_Gl_Test : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Open_Gl_Display(window, options, services, SIDE, display, driver));
  }

  // Draws the sprite at (x, y) in a frame of its own and reads it back.
  Bitmap Drawn(const Sprite &sprite, const float x, const float y) {
    // The back buffer is read after end_frame has finished the drawing but before present, since a
    // swap may leave its contents undefined.
    Bitmap picture;
    EXPECT_TRUE(driver->begin_frame());
    driver->draw_sprite(x, y, sprite, nullptr);
    driver->end_frame();
    EXPECT_TRUE(driver->Read_Back_Buffer(picture));
    driver->present();
    return picture;
  }

  // Alpha is masked off, so the probes compare colour alone.
  static uint32_t At(const Bitmap &picture, const uint32_t x, const uint32_t y) {
    return picture.Get_Pixel(x, y).argb & 0x00FFFFFFu;
  }

  // The order of these members matters: options refers to registry, which must exist first, and
  // display is destroyed before the services, options and window it was opened with.
  platform::Window window{"sprites", SIDE, SIDE, false};
  platform::Registry registry;
  Engine_options options{registry};
  Test_services services;
  std::unique_ptr<Display_system> display;
  DirectX_8::Driver *driver = nullptr;
};

constexpr uint32_t RED = 0xFF0000u;
constexpr uint32_t GREEN = 0x00FF00u;
constexpr uint32_t BLUE = 0x0000FFu;
constexpr uint32_t WHITE = 0xFFFFFFu;

// Opaque pixels, one colour per quarter: red, green over blue, white.
Bitmap Quarters(const uint32_t width, const uint32_t height) {
  Bitmap bitmap;
  bitmap.Allocate(width, height, Pixel_format::Colour_32(true));
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const bool right = x >= width / 2;
      const bool lower = y >= height / 2;
      const uint32_t rgb = lower ? (right ? WHITE : BLUE) : (right ? GREEN : RED);
      bitmap.Set_Pixel(x, y, Colour(0xFF000000u | rgb));
    }
  }
  return bitmap;
}

}  // namespace

TEST_F(Sprite_Gl_Test, A_Sprite_Covers_Its_Square_With_Its_Picture_The_Right_Way_Up) {
  const Bitmap quarters = Quarters(64, 64);
  Sprite *sprite = display->Sprites().Load_From_Bitmap(quarters, 1);
  ASSERT_NE(sprite, nullptr);
  // At (32, 32) the 64-pixel sprite covers 32 to 95 and its quarters change at 64. The probes at
  // 62 and 65 keep clear of that edge, and those at 31 and 96 must show the black background.
  const Bitmap picture = Drawn(*sprite, 32, 32);
  struct Probe {
    uint32_t x, y, rgb;
  } probes[] = {
      {33, 33, RED}, {62, 62, RED}, {65, 33, GREEN}, {94, 62, GREEN},
      {33, 65, BLUE}, {62, 94, BLUE}, {65, 65, WHITE}, {94, 94, WHITE},
      {31, 31, 0}, {96, 64, 0}, {64, 96, 0}, {10, 100, 0},  // outside the square
  };
  for (const Probe &p : probes) {
    EXPECT_EQ(At(picture, p.x, p.y), p.rgb) << p.x << "," << p.y;
  }
  display->Sprites().Free(sprite);
}

TEST_F(Sprite_Gl_Test, Pieces_Of_A_Cut_Sprite_Meet_Without_A_Seam) {
  const Bitmap quarters = Quarters(100, 100);
  Sprite *sprite = display->Sprites().Load_From_Bitmap(quarters, 1);
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(sprite->image->first_piece->next, nullptr) << "cut at 64";
  const Bitmap picture = Drawn(*sprite, 10, 10);
  // The cuts lie at 10 + 64 = 74 across and down; the quarters change at
  // 60, where filtering may blend the two colours.
  struct Probe {
    // Probes at 73 and 74 lie on either side of a cut but within one colour, so a gap or a blended
    // edge there would change the value. The sprite covers 10 to 109, so 9 and 110 must stay
    // black.
    uint32_t x, y, rgb;
  } probes[] = {
      {10, 10, RED},   {58, 30, RED},   {30, 58, RED},   {62, 20, GREEN},  {73, 20, GREEN},  {74, 20, GREEN},
      {109, 58, GREEN}, {20, 73, BLUE}, {20, 74, BLUE},  {58, 109, BLUE},  {73, 90, WHITE},  {74, 90, WHITE},
      {90, 73, WHITE}, {90, 74, WHITE}, {109, 109, WHITE}, {9, 9, 0},      {110, 50, 0},     {50, 110, 0},
  };
  for (const Probe &p : probes) {
    EXPECT_EQ(At(picture, p.x, p.y), p.rgb) << p.x << "," << p.y;
  }
  display->Sprites().Free(sprite);
}

}  // namespace sprite_gl_test
