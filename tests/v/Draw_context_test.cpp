/*
 * Runs small drawings through a Draw_context and checks the lines, triangles and quads that reach
 * the recording driver. Each test hands a callable to Run, which wraps it in a context and
 * executes it with the fixture's view, state and display. The draw state persists between runs, so
 * a font or scale set once applies to later ones. The driver's lists also persist, so tests that
 * draw more than once clear them in between.
 */
#include "Font_Fixture.h"

#include "v/Font_System/Font_manager.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Draw_context.h"
#include "v/Structures/Draw_state.h"
#include "v/Structures/Sprite.h"

#include <string>

namespace draw_context_test {

namespace {

// Runs the drawing on a full-screen view of the 800 x 600 recording driver.
class Draw_context_Test : public Font_Fixture {
 protected:
  // The context takes a plain function and a user pointer, so the callable travels as the address
  // of the local parameter. That is valid because the context runs before this function returns.
  template <typename Draw>
  void Run(Draw draw) {
    Draw_context context([](Draw_context &self, void *user) { (*static_cast<Draw *>(user))(self); }, &draw);
    context.Run(7, view, state, display);
  }
  // A font whose "A" is 10 pixels wide, advancing 10.
  void Load_Font() {
    Write_Band_Sheet("a.tga", {-1, 10, -1}, 8);
    files.Write("A.FONT", "height 8 glyph_gap 0 space_size 2 source_file a.tga first_glyph 65");
    state.font = fonts.Load("A.FONT");
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_NE(nullptr, state.font);
  }

  Screen_rect view = Screen_rect::Full_Screen();
  Draw_state state;
  Font_manager fonts{display};
};

// The segment count is 2 * (8 + radius / 20), with the division truncated: 19.9 still gives 16, 20
// gives 18 and 100 gives 26.
TEST_F(Draw_context_Test, A_Circle_Has_Twice_Eight_Plus_A_Twentieth_Of_Its_Radius_Segments) {
  for (const auto &[radius, segments] : {std::pair{10.0f, 16u}, {100.0f, 26u}, {19.9f, 16u}, {20.0f, 18u}}) {
    driver->lines.clear();
    Run([radius = radius](Draw_context &c) { c.Draw_Circle(400.0f, 300.0f, radius, Colour::Red); });
    EXPECT_EQ(segments, driver->lines.size()) << radius;
    ASSERT_FALSE(driver->lines.empty());
    // The outline starts to the right of the centre at a whole pixel, so radius 19.9 begins at x =
    // 419. The last line must end at the same x to close the circle.
    EXPECT_EQ(static_cast<float>(static_cast<int>(400.0f + radius)), driver->lines.front().from.x);
    EXPECT_EQ(driver->lines.front().from.x, driver->lines.back().to.x);
  }
}

TEST_F(Draw_context_Test, Fill_Rect_Shades_Two_Triangles_Sharing_The_Top_Right_To_Bottom_Left_Diagonal) {
  // Corners differ only in the lowest byte, so a swapped colour shows up in the comparisons below.
  const Colour tl(0xFF000001), tr(0xFF000002), bl(0xFF000003), br(0xFF000004);
  Run([&](Draw_context &c) { c.Fill_Rect(10.0f, 20.0f, 30.0f, 40.0f, tl, tr, bl, br); });
  ASSERT_EQ(2u, driver->triangles.size());
  const auto &first = driver->triangles[0];
  const auto &second = driver->triangles[1];
  EXPECT_EQ((Vec2<float>{10.0f, 20.0f}), first.a);
  EXPECT_EQ((Vec2<float>{30.0f, 20.0f}), first.b);
  EXPECT_EQ((Vec2<float>{10.0f, 40.0f}), first.c);
  EXPECT_EQ(tl.argb, first.colourA.argb);
  EXPECT_EQ(bl.argb, first.colourC.argb);
  EXPECT_EQ((Vec2<float>{30.0f, 40.0f}), second.a);
  EXPECT_EQ(br.argb, second.colourA.argb);
  EXPECT_EQ(tr.argb, second.colourC.argb);
}

// The last two sizes are width and height here, unlike Fill_Rect, which takes the opposite corner.
// A height of 5 gives sides of length 6.
TEST_F(Draw_context_Test, Frame_Rect_Draws_Its_Upright_Sides_One_Pixel_Longer_Than_The_Height) {
  Run([](Draw_context &c) { c.Frame_Rect(10.0f, 10.0f, 20.0f, 5.0f, Colour::White); });
  ASSERT_EQ(4u, driver->lines.size());
  // Adding both distances gives the true length only because these lines are horizontal or
  // vertical.
  const auto length = [](const Recording_Rasteriser_driver::Line &l) {
    return std::abs(l.to.x - l.from.x) + std::abs(l.to.y - l.from.y);
  };
  EXPECT_EQ(20.0f, length(driver->lines[0]));
  EXPECT_EQ(6.0f, length(driver->lines[1]));
  EXPECT_EQ(6.0f, length(driver->lines[2]));
  EXPECT_EQ(20.0f, length(driver->lines[3]));
}

TEST_F(Draw_context_Test, A_Print_Expanding_To_2000_Characters_Draws_The_First_1023) {
  Load_Font();
  // Lines of nine glyphs, short enough to stay on screen: the first 1023
  // characters are 102 whole lines and three glyphs.
  state.scale_y = 0.5f;
  std::wstring text;
  // Each pass adds ten characters, so the text ends at exactly 2000. Line breaks draw no quad,
  // which leaves 102 * 9 + 3 = 921 of the first 1023 characters visible.
  while (text.size() < 2000) {
    text += L"AAAAAAAAA\n";
  }
  Run([&](Draw_context &c) { c.Print_Text(0, 0, L"%ls", text.c_str()); });
  EXPECT_EQ(102u * 9u + 3u, driver->quads.size());
  driver->quads.clear();
  Run([&](Draw_context &c) { c.Print_Plain_Text(0, 0, text); });
  EXPECT_EQ(102u * 9u + 3u, driver->quads.size());
}

TEST_F(Draw_context_Test, Plain_Text_Is_Printed_As_It_Stands_Never_As_A_Format) {
  Load_Font();
  Write_Band_Sheet("percent.tga", {-1, 3, -1, 4, -1}, 8);
  // Glyph 37 is the percent sign and 38 the ampersand, 3 and 4 pixels wide. Printed literally, the
  // text measures 3 + 4 + 3 + 4 = 14; treated as a format it would not.
  files.Write("P.FONT", "height 8 glyph_gap 0 space_size 2 source_file percent.tga first_glyph 37");
  state.font = fonts.Load("P.FONT");
  int32_t width = 0;
  int32_t height = 0;
  Run([&](Draw_context &c) {
    float w = 0.0f;
    float h = 0.0f;
    c.Measure_Plain_Text(w, h, L"%&%&");
    // Measurements are fractions of the screen; adding a half before truncating rounds them back
    // to whole pixels.
    width = static_cast<int32_t>(w * 800.0f + 0.5f);
    height = static_cast<int32_t>(h * 600.0f + 0.5f);
  });
  EXPECT_EQ(14, width);
  EXPECT_EQ(8, height);
}

TEST_F(Draw_context_Test, Measure_Text_Gives_Fractions_Of_The_Screen_And_Nothing_Without_A_Font) {
  // Starting at -1 proves that measuring without a font writes zeros instead of leaving the
  // outputs alone.
  float width = -1.0f;
  float height = -1.0f;
  Run([&](Draw_context &c) { c.Measure_Text(width, height, L"%ls", L"AAAAAAAAAA"); });
  EXPECT_EQ(0.0f, width);
  EXPECT_EQ(0.0f, height);
  Load_Font();
  Run([&](Draw_context &c) { c.Measure_Text(width, height, L"%ls%ls", L"AAAAA", L"AAAAA"); });
  // Ten glyphs of 10 pixels on 800 give 0.125, which a float holds exactly; 8 / 600 is inexact and
  // needs the tolerant comparison.
  EXPECT_EQ(0.125f, width);
  EXPECT_FLOAT_EQ(8.0f / 600.0f, height);
}

}  // namespace

namespace {

TEST_F(Draw_context_Test, Draw_Sprite_Blits_At_The_Truncated_Position_With_Its_Back_Flag_And_None_Draws_Nothing) {
  // The sprite points to the image, the image to the piece and the piece to the material, so these
  // locals must outlive the run.
  Plain_material page;
  Sprite_piece piece;
  piece.page_width = piece.page_height = 64;
  piece.right = 8.0f;
  piece.bottom = 4.0f;
  piece.material = &page;
  const Sprite_image image = {8, 4, &piece};
  Sprite sprite;
  sprite.image = &image;
  sprite.back = true;
  Run([&](Draw_context &c) {
    // The null sprite must add no quad, which the count of one below confirms.
    c.Draw_Sprite(10.0f, 10.0f, nullptr, nullptr);
    c.Draw_Sprite(20.9f, 30.5f, &sprite, nullptr);
  });
  ASSERT_EQ(1u, driver->quads.size());
  EXPECT_EQ(20.0f, driver->quads[0].area.x0);
  EXPECT_EQ(30.0f, driver->quads[0].area.y0);
  EXPECT_TRUE(driver->quads[0].back);
  EXPECT_EQ(Colour::White.argb, driver->quads[0].colour.argb);
}

}  // namespace

}  // namespace draw_context_test
