/*
 * Checks the parts of CQuellvaneSkin that are not tied to one control: its metrics, the window
 * frame, the second border, plain fills, the caret bar and tooltips. The drawing calls go through
 * Run to a recording driver, and the tests compare the recorded rectangles, lines and glyphs with
 * coordinates worked out by hand. The tooltip tests share one rule: the box is the text with 3
 * pixels added on each side.
 */
#include "Skin_Fixture.h"

#include "PelmWindows/CPwWindow.h"
#include "PelmWindows/CQuellvaneSkin.h"

#include <string>

namespace cquellvaneskin_test {

namespace {

using Skin = CQuellvaneSkin;

class CQuellvaneSkin_Test : public Skin_Test {
 protected:
  CQuellvaneSkin skin;
};

TEST_F(CQuellvaneSkin_Test, Names_Itself_And_Gives_The_Game_Metrics) {
  EXPECT_STREQ("Quellvane Skin", skin.GetName());
  EXPECT_EQ(1000, skin.GetId());
  EXPECT_EQ((std::vector<int32_t>{1, 1, 1, 1, 19, 1}),
            (std::vector<int32_t>{skin.GetBorderWidth(), skin.GetEdgeWidth(), skin.GetSpareMetric1(),
                                  skin.GetItemInset(), skin.GetSpareMetric2(), skin.GetSpareMetric3()}));
}

TEST_F(CQuellvaneSkin_Test, A_Window_Is_Window_Fill_In_A_Gold_Three_Line_Border_With_Ornaments_And_No_Title) {
  // The window is given a title on purpose: the check for CAPTION glyphs below shows that the skin
  // leaves it out.
  CPwWindow *const window = Make<CPwWindow>(100, 100, 300, 250);
  window->SetTitle(L"Demo");
  Run([&](Draw_context &c) { skin.DrawWindow(c, *window); });

  ASSERT_FALSE(Fills().empty());
  const Recorded_Fill face = Fills().front();
  EXPECT_EQ((std::vector<float>{100, 100, 300, 250}), (std::vector<float>{face.l, face.t, face.r, face.b}));
  EXPECT_EQ(Skin::WINDOW_FILL, face.argb);
  // Each edge: light one pixel outside on the top and left (inside on the
  // bottom and right), gold on the edge, dark one pixel further.
  EXPECT_TRUE(Has_Line(Skin::GOLD, 100, 100, 300, 100));
  // Light sits at the edge's coordinate less one and dark at plus one, whichever edge it is. That
  // puts light outside at the top, 99, but inside at the bottom, 249.
  EXPECT_TRUE(Has_Line(Skin::LIGHT, 100, 99, 300, 99));
  EXPECT_TRUE(Has_Line(Skin::DARK, 100, 101, 300, 101));
  EXPECT_TRUE(Has_Line(Skin::GOLD, 100, 250, 300, 250));
  EXPECT_TRUE(Has_Line(Skin::LIGHT, 100, 249, 300, 249));
  EXPECT_TRUE(Has_Line(Skin::GOLD, 100, 100, 100, 250));
  EXPECT_TRUE(Has_Line(Skin::LIGHT, 99, 100, 99, 250));
  EXPECT_TRUE(Has_Line(Skin::GOLD, 300, 100, 300, 250));
  EXPECT_TRUE(Has_Line(Skin::DARK, 301, 100, 301, 250));
  // Twelve edge lines and thirteen per corner ornament; a glint pixel and
  // a long gold stroke stand for the ornaments' placement.
  EXPECT_EQ(12u + 4u * 13u, driver->lines.size());
  // The glint is placed from the corner, 3 pixels out both ways: 100 - 3 = 97.
  EXPECT_TRUE(Has_Line(Skin::GLINT, 97, 97, 98, 97));
  EXPECT_TRUE(Has_Line(Skin::GOLD, 294, 252, 303, 252));
  EXPECT_TRUE(Has_Line(Skin::DARK, 303, 253, 292, 253));
  EXPECT_TRUE(Glyphs_Of(Skin::CAPTION).empty());
  EXPECT_TRUE(driver->quads.empty());
}

TEST_F(CQuellvaneSkin_Test, The_Second_Border_Has_Joints_And_Corner_Pixels_Instead_Of_Ornaments) {
  Run([&](Draw_context &c) { skin.DrawBorder2(c, 10.0f, 20.0f, 110.0f, 70.0f); });
  // Twelve lines are the edges, three each; the other twelve are the joints and corner pixels. A
  // control framed by this border therefore records 24 lines.
  EXPECT_EQ(12u + 4u + 4u + 4u, driver->lines.size());
  EXPECT_TRUE(Has_Line(Skin::GLINT, 9, 19, 10, 19));
  EXPECT_TRUE(Has_Line(Skin::GOLD, 11, 20, 12, 20));
  EXPECT_TRUE(Has_Line(Skin::LIGHT, 9, 70, 10, 70));
  EXPECT_TRUE(Has_Line(Skin::DARK, 9, 71, 10, 71));
  // Top-right joint at (110, 20), bottom-right joint at (110, 70).
  EXPECT_TRUE(Has_Line(Skin::GOLD, 109, 20, 108, 20));
  EXPECT_TRUE(Has_Line(Skin::DARK, 111, 20, 111, 18));
  EXPECT_TRUE(Has_Line(Skin::DARK, 111, 71, 109, 71));
  EXPECT_TRUE(Has_Line(Skin::GLINT, 109, 69, 109, 68));
}

TEST_F(CQuellvaneSkin_Test, Public_Fills_Truncate_To_Whole_Pixels) {
  Run([&](Draw_context &c) {
    // The values tell cutting from rounding: 10.7 must become 10 and 30.9 must become 30, where
    // rounding would give 11 and 31.
    skin.FillRectA(c, 10.7f, 20.2f, 30.9f, 40.5f);
    skin.FillRectB(c, 1.5f, 2.5f, 3.5f, 4.5f);
  });
  const std::vector<Recorded_Fill> fills = Fills();
  ASSERT_EQ(2u, fills.size());
  EXPECT_EQ((std::vector<float>{10, 20, 30, 40}),
            (std::vector<float>{fills[0].l, fills[0].t, fills[0].r, fills[0].b}));
  EXPECT_EQ(Skin::WINDOW_FILL, fills[0].argb);
  EXPECT_EQ((std::vector<float>{1, 2, 3, 4}), (std::vector<float>{fills[1].l, fills[1].t, fills[1].r, fills[1].b}));
  EXPECT_EQ(Skin::PANEL, fills[1].argb);
}

TEST_F(CQuellvaneSkin_Test, The_Caret_Is_A_White_Bar_Two_Pixels_Wide) {
  // The last argument is the height: 20 + 15 = 35 is the bar's bottom.
  Run([&](Draw_context &c) { skin.DrawCaret(c, 10, 20, 15); });
  ASSERT_EQ(1u, Fills().size());
  const Recorded_Fill bar = Fills().front();
  EXPECT_EQ((std::vector<float>{10, 20, 12, 35}), (std::vector<float>{bar.l, bar.t, bar.r, bar.b}));
  EXPECT_EQ(0xFFFFFFFFu, bar.argb);
}

// The tooltip's text "Ab" is 20 x 8 pixels; it goes 30 pixels right of
// the point and below the cursor image.
TEST_F(CQuellvaneSkin_Test, A_Tooltip_Is_Navy_In_A_Gold_Outline_Right_Of_The_Point) {
  Run([&](Draw_context &c) { skin.DrawTooltip(c, 100, 100, L"Ab"); });
  ASSERT_EQ(1u, Fills().size());
  const Recorded_Fill box = Fills().front();
  // The text starts at x 100 + 30 = 130 and ends at 150, so the box runs from 127 to 153. Down it
  // covers 100 to 108, so the box runs from 97 to 111.
  EXPECT_EQ((std::vector<float>{127, 97, 153, 111}), (std::vector<float>{box.l, box.t, box.r, box.b}));
  EXPECT_EQ(0xFF000080u, box.argb);
  EXPECT_TRUE(Has_Line(Skin::GOLD, 127, 97, 153, 97));
  const std::vector<Recorded_Fill> glyphs = Glyphs_Of(0xFFFFFFFF);
  ASSERT_EQ(2u, glyphs.size());
  EXPECT_EQ(130.0f, glyphs[0].l);
  EXPECT_EQ(100.0f, glyphs[0].t);
}

TEST_F(CQuellvaneSkin_Test, A_Tooltip_Box_Stays_One_Pixel_Inside_The_Screen) {
  struct Case {
    int32_t x, y;
    float left, top;
  };
  // The box is the text (20 by 8) and 3 pixels round it. x + 30 - 3 + 26
  // reaching 799 exactly stays; one more keeps the box at 799, its text at
  // 800 - 1 - 3 - 20. y - 3 + 14 reaching 599 stays; one more keeps the
  // text at 600 - 1 - 3 - 8. A box above the screen comes down to its top.
  for (const Case c : {Case{746, 100, 776, 100}, Case{747, 100, 776, 100}, Case{100, 588, 130, 588},
                       Case{100, 589, 130, 588}, Case{100, -5, 130, 3}}) {
    // At x 747 the box would end at 747 + 30 + 20 + 3 = 800, so the text moves back to 776. At y
    // -5 the box would start at -8; it is brought to 0, which puts the text at 3.
    Run([&](Draw_context &context) { skin.DrawTooltip(context, c.x, c.y, L"Ab"); });
    const std::vector<Recorded_Fill> glyphs = Glyphs_Of(0xFFFFFFFF);
    ASSERT_EQ(2u, glyphs.size()) << c.x << "," << c.y;
    EXPECT_EQ(c.left, glyphs[0].l) << c.x << "," << c.y;
    EXPECT_EQ(c.top, glyphs[0].t) << c.x << "," << c.y;
    const Recorded_Fill box = Fills().front();
    EXPECT_GE(box.l, 0.0f);
    EXPECT_GE(box.t, 0.0f);
    EXPECT_LE(box.r, 799.0f) << c.x << "," << c.y;
    EXPECT_LE(box.b, 599.0f) << c.x << "," << c.y;
  }
}

TEST_F(CQuellvaneSkin_Test, A_Tooltip_Goes_Below_The_Cursor_Image_When_There_Is_One) {
  Test_Image cursor(16, 20);
  for (const auto &[sprite, top] : {std::pair<Sprite *, float>{nullptr, 100}, {&cursor.sprite, 120}}) {
    renderer.cursor = sprite;
    Run([&](Draw_context &c) { skin.DrawTooltip(c, 100, 100, L"A"); });
    ASSERT_EQ(1u, Glyphs_Of(0xFFFFFFFF).size());
    // The image's height is added to the point: 100 + 20 = 120, and nothing is added without an
    // image.
    EXPECT_EQ(top, Glyphs_Of(0xFFFFFFFF)[0].t);
  }
  // The image is local to this test, so the renderer must not keep pointing at it afterwards.
  renderer.cursor = nullptr;
}

TEST_F(CQuellvaneSkin_Test, A_Backslash_And_N_In_A_Tooltip_Start_A_Second_Line) {
  // The doubled backslash puts two characters into the string, a backslash and an n, not a line
  // feed. Both are consumed by the break, so two glyphs remain.
  Run([&](Draw_context &c) { skin.DrawTooltip(c, 100, 100, L"a\\nb"); });
  const std::vector<Recorded_Fill> glyphs = Glyphs_Of(0xFFFFFFFF);
  ASSERT_EQ(2u, glyphs.size());
  EXPECT_EQ(glyphs[0].l, glyphs[1].l);
  EXPECT_EQ(100.0f, glyphs[0].t);
  EXPECT_EQ(108.0f, glyphs[1].t);
  const Recorded_Fill box = Fills().front();
  EXPECT_EQ(16.0f + 6.0f, box.b - box.t);
  EXPECT_EQ(10.0f + 6.0f, box.r - box.l);
}

TEST_F(CQuellvaneSkin_Test, A_Tooltip_Prints_Percent_Signs_Literally) {
  Run([&](Draw_context &c) { skin.DrawTooltip(c, 100, 100, L"%s%n%d"); });
  // Six glyphs are the whole text. Taken as a format, its conversions would look for arguments
  // that nobody passed.
  EXPECT_EQ(6u, Glyphs_Of(0xFFFFFFFF).size());
}

TEST_F(CQuellvaneSkin_Test, A_Tooltip_Line_Is_Cut_At_Its_Longest_And_An_Empty_Text_Draws_Nothing) {
  Run([&](Draw_context &c) { skin.DrawTooltip(c, 0, 0, std::wstring(600, L'A') + L"\\nB"); });
  ASSERT_FALSE(Fills().empty());
  // The first line is longer than the limit, so the box's width is the limit's worth of glyphs
  // plus 3 pixels at each side.
  EXPECT_EQ(Skin::MAX_TOOLTIP_LINE * GLYPH_WIDTH + 6.0f, Fills().front().r - Fills().front().l);

  Run([&](Draw_context &c) { skin.DrawTooltip(c, 100, 100, L""); });
  // Not even an empty box with its outline may appear.
  EXPECT_TRUE(driver->triangles.empty());
  EXPECT_TRUE(driver->lines.empty());
  EXPECT_TRUE(driver->quads.empty());
}

}  // namespace

}  // namespace cquellvaneskin_test
