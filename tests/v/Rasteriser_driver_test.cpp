/*
 * Checks the part of the rasteriser driver that works out what to draw before a device is
 * involved: viewports, clipped lines, sprite pieces, texture limits and a few settings. The
 * recording driver keeps what it is asked to draw in lists of viewports, lines and quads, which
 * the tests clear between cases and then compare with hand-worked numbers. Line and sprite
 * positions are given relative to the viewport, while the recorded ones are on the screen, so the
 * viewport's origin shows up in the expected values.
 */
#include "Recording_Rasteriser_driver.h"
#include "Test_services.h"

#include "platform/Registry.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Sprite.h"

#include <gtest/gtest.h>

namespace rasteriser_driver_test {

namespace {

// Position and size are all in pixels, with x and y naming the left and top edges, so the numbers
// in the cases can be read directly.
constexpr uint32_t PIXELS = Screen_rect::X_IN_PIXELS | Screen_rect::Y_IN_PIXELS | Screen_rect::WIDTH_IN_PIXELS |
                            Screen_rect::HEIGHT_IN_PIXELS | Screen_rect::X_IS_LEFT | Screen_rect::Y_IS_TOP;

Screen_rect Pixel_Rect(const float x, const float y, const float width, const float height) {
  Screen_rect rect;
  rect.flags = PIXELS;
  rect.x = x;
  rect.y = y;
  rect.width = width;
  rect.height = height;
  // The full depth range, so that the rectangle limits only the area.
  rect.maxDepth = 1.0f;
  return rect;
}

class Rasteriser_driver_Test : public testing::Test {
 protected:
  // The members are built in this order and refer to those above them: the options need the
  // registry, the display needs options and services, and the driver needs the display and
  // options. Moving one up would hand out a reference to something not yet built.
  platform::Registry registry;
  Engine_options options{registry};
  Test_services services;
  Display_system display{options, services};
  Plain_material lineMaterial;
  Recording_Rasteriser_driver driver{&display, options, true, 640, 480};
};

}  // namespace

TEST_F(Rasteriser_driver_Test, Starts_With_A_Full_Screen_Viewport_Texture_Limits_And_Scratch_Area) {
  EXPECT_EQ(0u, driver.Viewport_Left());
  EXPECT_EQ(640u, driver.Viewport_Width());
  EXPECT_EQ(480u, driver.Viewport_Height());
  EXPECT_EQ(1.0f, driver.Viewport_Max_Depth());
  EXPECT_EQ(320.0f, driver.Viewport_Extent().halfWidth);
  EXPECT_EQ(1u, driver.min_texture_size(1));
  EXPECT_EQ(4096u, driver.max_texture_size(1));
  // The device's limit wins when it is the smaller, here 2048 against 4096.
  driver.Set_Device_Max_Texture_Side(2048);
  EXPECT_EQ(2048u, driver.max_texture_size(0));
  ASSERT_NE(nullptr, driver.Transformed_Vertices());
  // Writes the last element, so the scratch area must really have the full capacity.
  driver.Transformed_Vertices()[Rasteriser_driver::TRANSFORMED_VERTEX_CAPACITY - 1] = {1.0f, 2.0f, 3.0f, 4.0f};
}

TEST_F(Rasteriser_driver_Test, Maximum_Texture_Side_Below_The_Minimum_Is_Raised_To_It) {
  // The options hold powers of two: 10 stands for 1024 and 7 for 128. They are set before the
  // second driver is built, because the limits are checked while it is constructed; the raised
  // value is also written back to the options.
  options.min_square_texture_size.Set(10);
  options.max_square_texture_size.Set(7);
  const Recording_Rasteriser_driver raised(&display, options, false, 640, 480);
  EXPECT_EQ(1024u, raised.min_texture_size(1));
  EXPECT_EQ(1024u, raised.max_texture_size(1));
  EXPECT_EQ(10, options.max_square_texture_size.Get());
}

// A rectangle that starts off the screen loses the part outside rather than being moved: x = -10
// with width 100 becomes 0 with width 90. One wholly to the right is held at the edge, 640, with
// no width.
TEST_F(Rasteriser_driver_Test, Viewport_Rectangles_Are_Cut_To_The_Screen) {
  struct Case {
    const char *what;
    Screen_rect rect;
    uint32_t left, top, width, height;
  } const cases[] = {
      {"inside", Pixel_Rect(10, 20, 100, 50), 10, 20, 100, 50},
      {"starting left of the screen", Pixel_Rect(-10, 0, 100, 50), 0, 0, 90, 50},
      {"reaching past the right edge", Pixel_Rect(600, 0, 100, 50), 600, 0, 40, 50},
      {"above and past the bottom", Pixel_Rect(0, -20, 640, 600), 0, 0, 640, 480},
      {"wholly off to the right", Pixel_Rect(700, 0, 100, 50), 640, 0, 0, 50},
  };
  for (const Case &c : cases) {
    // Leaves room for exactly one record, so setting a viewport twice would be noticed.
    driver.viewports.clear();
    driver.Set_Viewport_Rect(c.rect);
    ASSERT_EQ(1u, driver.viewports.size()) << c.what;
    const auto &set = driver.viewports.back();
    EXPECT_EQ(c.left, set.left) << c.what;
    EXPECT_EQ(c.top, set.top) << c.what;
    EXPECT_EQ(c.width, set.width) << c.what;
    EXPECT_EQ(c.height, set.height) << c.what;
    EXPECT_EQ(c.width, driver.Viewport_Width()) << c.what;
    // The extent is half the cut size, not half the size asked for.
    EXPECT_EQ(0.5f * static_cast<float>(c.height), driver.Viewport_Extent().halfHeight) << c.what;
  }

  // This rectangle would fit the screen, so the zero size comes from the flag alone. The viewport
  // is still set, and its depth range is kept.
  Screen_rect hidden = Pixel_Rect(10, 20, 100, 50);
  hidden.flags |= Screen_rect::HIDDEN;
  hidden.minDepth = 0.25f;
  driver.viewports.clear();
  driver.Set_Viewport_Rect(hidden);
  ASSERT_EQ(1u, driver.viewports.size());
  EXPECT_EQ(0u, driver.viewports.back().width);
  EXPECT_EQ(0u, driver.viewports.back().height);
  EXPECT_EQ(0.25f, driver.viewports.back().minDepth);
}

TEST_F(Rasteriser_driver_Test, New_Screen_Size_Resets_The_Viewport_And_Answers_The_Restore) {
  // A small viewport first, or the reset to the full screen could not be seen.
  driver.Set_Viewport_Rect(Pixel_Rect(10, 20, 100, 50));
  // The failed restore is passed back as the answer, but the new size and viewport must take
  // effect all the same.
  driver.restoreResult = false;
  EXPECT_FALSE(driver.set_screen_size(1024, 768));
  EXPECT_EQ(1, driver.restoreCount);
  EXPECT_EQ(1024u, driver.Screen_Width());
  EXPECT_EQ(0u, driver.Viewport_Left());
  EXPECT_EQ(768u, driver.Viewport_Height());
  EXPECT_EQ(768u, driver.viewports.back().height);
}

TEST_F(Rasteriser_driver_Test, Clipped_Lines_Are_Cut_To_The_Viewport_And_Moved_By_Its_Origin) {
  // Set before drawing, since the driver looks up its line material in the display.
  display.Set_Standard_Material(Rasteriser_driver::SCREEN_LINE_MATERIAL, &lineMaterial);
  driver.Set_Viewport_Rect(Pixel_Rect(100, 50, 200, 100));
  const Colour from(0xFF102030u);
  const Colour to(0xFF405060u);
  struct Case {
    const char *what;
    // The start and then the lengths along x and y, not the second end: 10, 10, 50, 20 ends at 60,
    // 30, and the viewport's origin 100, 50 makes that 160, 80.
    float x, y, dx, dy;
    bool drawn;
    float x0, y0, x1, y1;
  } const cases[] = {
      {"inside", 10, 10, 50, 20, true, 110, 60, 160, 80},
      {"entering from the left, cut end 0.01 inside", -50, 50, 100, 0, true, 100.01f, 100, 150, 100},
      {"leaving through the bottom", 20, 50, 0, 100, true, 120, 100, 120, 149.99f},
      {"crossing both sides", -10, 10, 220, 0, true, 100.01f, 60, 299.99f, 60},
      {"wholly above", 0, -20, 100, 10, false, 0, 0, 0, 0},
      {"outside past a corner", 190, -20, 30, 10, false, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    driver.lines.clear();
    // Cleared so that the checks below can tell whether this line selected a material; a line that
    // is dropped must not.
    driver.currentMaterial = nullptr;
    driver.Draw_Line_Clipped(c.x, c.y, c.dx, c.dy, from, to);
    if (!c.drawn) {
      EXPECT_TRUE(driver.lines.empty()) << c.what;
      EXPECT_EQ(nullptr, driver.currentMaterial) << c.what;
      continue;
    }
    ASSERT_EQ(1u, driver.lines.size()) << c.what;
    const auto &line = driver.lines.back();
    // The tolerance is a tenth of the 0.01 by which cut ends are held inside, so an end placed
    // exactly on the edge would fail. For the line crossing both sides, 0.01 and 199.99 become
    // 100.01 and 299.99.
    EXPECT_NEAR(c.x0, line.from.x, 1e-3f) << c.what;
    EXPECT_NEAR(c.y0, line.from.y, 1e-3f) << c.what;
    EXPECT_NEAR(c.x1, line.to.x, 1e-3f) << c.what;
    EXPECT_NEAR(c.y1, line.to.y, 1e-3f) << c.what;
    EXPECT_EQ(0.0f, line.from.z) << c.what;
    EXPECT_EQ(1.0f, line.to.w) << c.what;
    // The end colours stay as given even when an end is cut, unlike those of lines in clip space.
    EXPECT_EQ(from, line.fromColour) << c.what;
    EXPECT_EQ(to, line.toColour) << c.what;
    EXPECT_EQ(&lineMaterial, driver.currentMaterial) << c.what;
  }
}

TEST_F(Rasteriser_driver_Test, Sprite_Pieces_Are_Drawn_Cut_To_The_Viewport_With_Matching_Texels) {
  // A 64 x 32 image cut into two 32 x 32 pieces on a 256-texel page.
  Plain_material pageA;
  // The pieces are linked through next, and the first must be joined to the second after it is
  // copied from it; copying later would lose the link or its own values.
  Plain_material pageB;
  Sprite_piece second;
  second.x_offset = 32;
  second.page_width = second.page_height = 256;
  second.left = 100;
  second.top = 0;
  second.right = 132;
  second.bottom = 32;
  second.material = &pageB;
  Sprite_piece first = second;
  first.x_offset = 0;
  first.left = 0;
  first.right = 32;
  first.material = &pageA;
  first.next = &second;
  const Sprite_image image = {64, 32, &first};
  const Sprite sprite = {&image, false};
  // Texture coordinates are fractions of the page, so one texel is 1/256.
  const float texel = 1.0f / 256.0f;

  driver.Set_Viewport_Rect(Pixel_Rect(100, 50, 200, 100));

  // Unscaled, wholly inside: each piece keeps its size; the left and top
  // texture edges start half a texel in.
  ASSERT_TRUE(driver.Blit_Sprite(10, 20, sprite, nullptr, Colour::Red, true));
  // The quads come in the order of the links.
  ASSERT_EQ(2u, driver.quads.size());
  EXPECT_EQ((Rect{110, 70, 142, 102}), driver.quads[0].area);
  EXPECT_EQ(&pageA, driver.quads[0].material);
  EXPECT_FLOAT_EQ(0.5f * texel, driver.quads[0].texture.x0);
  // The right edge is exactly 32 texels: it lies inside the page, where no half texel is taken
  // off.
  EXPECT_FLOAT_EQ(32.0f * texel, driver.quads[0].texture.x1);
  EXPECT_EQ((Rect{142, 70, 174, 102}), driver.quads[1].area);
  EXPECT_EQ(&pageB, driver.quads[1].material);
  EXPECT_FLOAT_EQ(100.5f * texel, driver.quads[1].texture.x0);
  EXPECT_TRUE(driver.quads[1].back);
  EXPECT_EQ(Colour::Red, driver.quads[1].colour);

  // Scaled by 2 and hanging 10 pixels off the viewport's left edge and 8 off
  // its bottom: the first piece loses 10 / 2 texels on the left and 8 / 2 at
  // the bottom; the texture edge that lands on the page edge is held half a
  // texel inside it.
  driver.quads.clear();
  const Vec2<float> scale = {2.0f, 2.0f};
  ASSERT_TRUE(driver.Blit_Sprite(-10, 44, sprite, &scale, Colour::White, false));
  ASSERT_EQ(2u, driver.quads.size());
  // Doubled, the first piece runs from -10 to 54 and from 44 to 108 in the viewport. Cut to 0..54
  // and 44..100 and moved by 100, 50, it gives these numbers.
  EXPECT_EQ((Rect{100, 94, 154, 150}), driver.quads[0].area);
  EXPECT_FLOAT_EQ(5.5f * texel, driver.quads[0].texture.x0);
  EXPECT_FLOAT_EQ(0.5f * texel, driver.quads[0].texture.y0);
  EXPECT_FLOAT_EQ(32.0f * texel, driver.quads[0].texture.x1);
  EXPECT_FLOAT_EQ(28.0f * texel, driver.quads[0].texture.y1);
  // Its left edge meets the first piece's right edge at 154, so no gap shows between them, and 32
  // texels doubled end at 218.
  EXPECT_EQ((Rect{154, 94, 218, 150}), driver.quads[1].area);

  // A piece entirely outside is skipped; the other still draws.
  driver.quads.clear();
  // The first piece spans -40 to -8 and is gone. The second spans -8 to 24, so it loses 8 texels
  // and starts at 100 + 8 + 0.5 on its page.
  ASSERT_TRUE(driver.Blit_Sprite(-40, 0, sprite, nullptr, Colour::White, false));
  ASSERT_EQ(1u, driver.quads.size());
  EXPECT_EQ(&pageB, driver.quads[0].material);
  EXPECT_EQ((Rect{100, 50, 124, 82}), driver.quads[0].area);
  EXPECT_FLOAT_EQ(108.5f * texel, driver.quads[0].texture.x0);

  // Nothing inside at all.
  driver.quads.clear();
  // x = 500 lies beyond the viewport's width of 200, so nothing is drawn and the answer is false.
  EXPECT_FALSE(driver.Blit_Sprite(500, 0, sprite, nullptr, Colour::White, false));
  EXPECT_TRUE(driver.quads.empty());
}

TEST_F(Rasteriser_driver_Test, Texture_Coordinates_Stay_Half_A_Texel_Inside_The_Page) {
  Plain_material page;
  Sprite_piece whole;
  // The piece fills its page, so its four edges all lie on page edges. They move in to 0.5 and
  // 15.5 texels, which keeps filtering from reaching across the border.
  whole.page_width = whole.page_height = 16;
  whole.right = whole.bottom = 16;
  whole.material = &page;
  const Sprite_image image = {16, 16, &whole};
  const Sprite sprite = {&image, false};
  ASSERT_TRUE(driver.Blit_Sprite(0, 0, sprite, nullptr, Colour::White, false));
  ASSERT_EQ(1u, driver.quads.size());
  EXPECT_EQ((Rect{0.5f / 16, 0.5f / 16, 15.5f / 16, 15.5f / 16}), driver.quads[0].texture);
}

TEST_F(Rasteriser_driver_Test, Backdrop_Covers_The_Viewport) {
  Plain_material page;
  Sprite_piece whole;
  whole.page_width = whole.page_height = 256;
  whole.right = 160;
  whole.bottom = 120;
  whole.material = &page;
  const Sprite_image image = {160, 120, &whole};
  driver.Draw_Backdrop(Sprite{&image, false});
  ASSERT_EQ(1u, driver.quads.size());
  // The 160 x 120 image is stretched by 4 both ways to fill the screen-sized viewport.
  EXPECT_EQ((Rect{0, 0, 640, 480}), driver.quads[0].area);
  EXPECT_EQ(Colour::White, driver.quads[0].colour);
  EXPECT_FALSE(driver.quads[0].back);
}

TEST_F(Rasteriser_driver_Test, Gamma_Is_Clamped_And_Fog_Colour_Kept_In_The_Options) {
  driver.set_gamma(20.0f);
  EXPECT_EQ(8.0f, options.gamma.Get());
  driver.set_gamma(0.0f);
  EXPECT_EQ(0.1f, options.gamma.Get());
  // Set directly, without set_gamma, so the option itself is out of range; the clamp has to be
  // made when the value is read as well.
  options.gamma.Set(-3.0f);
  EXPECT_EQ(0.1f, driver.Gamma_Clamped());

  driver.set_fog_colour(Colour(0xFF112233u));
  EXPECT_EQ(0x11, options.fog_red.Get());
  EXPECT_EQ(0x22, options.fog_green.Get());
  EXPECT_EQ(0x33, options.fog_blue.Get());
  // The options keep red, green and blue alone, so the alpha 0xFF put in comes back as 0.
  EXPECT_EQ(Colour(0x00112233u), driver.get_fog_colour());
}

TEST_F(Rasteriser_driver_Test, Dynamic_Textures_Register_Once) {
  // These addresses are mere tokens with no object behind them, so registering and unregistering
  // may compare and store them but must not look inside.
  auto *const a = reinterpret_cast<Dynamic_texture *>(0x1000);
  auto *const b = reinterpret_cast<Dynamic_texture *>(0x2000);
  driver.Register_Dynamic_Texture(a);
  driver.Register_Dynamic_Texture(b);
  driver.Register_Dynamic_Texture(a);
  // The repeated a is ignored and keeps its first place.
  EXPECT_EQ((std::vector<Dynamic_texture *>{a, b}), driver.Dynamic_Textures());
  driver.Unregister_Dynamic_Texture(a);
  EXPECT_EQ((std::vector<Dynamic_texture *>{b}), driver.Dynamic_Textures());
}

// Ends in clip space of a projection with near 1 and far 100 (z = 0 at the
// near plane, z = w at the far one), on the 640 x 480 screen.
TEST_F(Rasteriser_driver_Test, World_Lines_Are_Cut_In_Clip_Space_And_Mapped_To_The_Viewport) {
  // World lines have a standard material of their own, apart from the one for screen lines.
  display.Set_Standard_Material(Rasteriser_driver::WORLD_LINE_MATERIAL, &lineMaterial);
  const Colour black(0xFF000000u);
  const Colour red(0xFFFF0000u);
  struct Case {
    const char *what;
    // Clip-space ends as x, y, z, w. For the inside case, 0.5 / 4 = 0.125 of the half sizes 320
    // and 240 gives 360 across and, with y turned downward, 240 - 30 = 210.
    Vec4<float> a, b;
    bool drawn;
    // Screen ends and the red of the second end's colour, when drawn.
    float ax = 0, ay = 0, az = 0, bx = 0, by = 0, bz = 0;
    // The first end is red and the second black, so a cut second end takes part of the red. From z
    // = 4.04 to -2.02 the near plane lies 2/3 of the way along, which leaves 255 / 3 = 85; the
    // right plane is met halfway, which leaves about 128.
    uint8_t bRed = 0;
  } cases[] = {
      {"inside: unchanged", {0, 0, 0.5f, 1}, {0.5f, 0.5f, 2, 4}, true, 320, 240, 0.5f, 360, 210, 0.5f, 0},
      {"behind the camera", {0, 0, -3, -1}, {1, 1, -5, -2}, false},
      {"crossing w = 0, then cut at the near plane",
       {0, 0, 4.04f, 5},
       {0, 0, -2.02f, -1},
       true, 320, 240, 4.04f / 5, 320, 240, 0, 85},
      {"left of the volume", {-2, 0, 0.5f, 1}, {-3, 0, 0.5f, 1}, false},
      {"crossing the right plane", {0, 0, 0.5f, 1}, {2, 0, 0.5f, 1}, true, 320, 240, 0.5f, 640, 240, 0.5f, 128},
      {"reaching beyond the far plane is dropped whole", {0, 0, 0.5f, 1}, {0, 0, 2, 1}, false},
      {"ending on w = 0 has no screen place", {0, 0, 0.5f, 1}, {0, 0, -0.5f, -1}, false},
  };
  // The far plane is treated unlike the right and near ones: a line reaching past it is dropped,
  // not shortened. A line cut where w is 0 is dropped too, since its screen place would need a
  // division by 0.
  for (const Case &c : cases) {
    driver.lines.clear();
    driver.currentMaterial = nullptr;
    const bool drawn = driver.Draw_Line_Clip_Space({c.a, red}, {c.b, black});
    ASSERT_EQ(c.drawn, drawn) << c.what;
    if (!c.drawn) {
      EXPECT_TRUE(driver.lines.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(1u, driver.lines.size()) << c.what;
    const auto &line = driver.lines.back();
    EXPECT_NEAR(c.ax, line.from.x, 1e-2f) << c.what;
    EXPECT_NEAR(c.ay, line.from.y, 1e-2f) << c.what;
    EXPECT_NEAR(c.az, line.from.z, 1e-4f) << c.what;
    EXPECT_NEAR(c.bx, line.to.x, 1e-2f) << c.what;
    EXPECT_NEAR(c.by, line.to.y, 1e-2f) << c.what;
    EXPECT_NEAR(c.bz, line.to.z, 1e-4f) << c.what;
    EXPECT_EQ(red, line.fromColour) << c.what;
    // Allows one step either way for rounding, as halfway between 255 and 0 is 127.5.
    EXPECT_NEAR(c.bRed, line.toColour.Get_Red(), 1) << c.what;
    EXPECT_EQ(&lineMaterial, driver.currentMaterial) << c.what;
  }
}

}  // namespace rasteriser_driver_test
