/*
 * Checks the default skin's windows, tooltip, check mark and caret by drawing them into a
 * recording driver, and how a window comes to use one skin or another. Most tests call the skin's
 * draw method directly; the one about choosing a skin goes through the window's own Draw, which
 * has to find the skin first. The skin manager used here is a single shared instance, so a skin
 * registered by one test is still there for the next.
 */
#include "Skin_Fixture.h"

#include "PelmWindows/CPwSkinManager.h"
#include "PelmWindows/CPwSkinWindows.h"
#include "PelmWindows/CPwWindow.h"
#include "PelmWindows/CQuellvaneSkin.h"

#include <string>

namespace cpwskinwindows_test {

namespace {

using Skin = CPwSkinWindows;

class CPwSkinWindows_Test : public Skin_Test {
 protected:
  CPwSkinWindows skin;
};

// Needs no fixture, since nothing is drawn. Because registering twice returns the same skin, the
// test holds whether or not another one has registered the game skin before it.
TEST(Skin_Registry, The_Default_Skin_Stays_Current_When_The_Game_Skin_Is_Registered_Once) {
  CPwSkinManager &manager = CPwSkinManager::Instance();
  ASSERT_NE(nullptr, manager.GetCurrentSkin());
  EXPECT_STREQ("Windows 2000", manager.GetCurrentSkin()->GetName());
  EXPECT_EQ(manager.GetCurrentSkin(), manager.FindSkin(1));
  CPwSkin *const game = manager.Register<CQuellvaneSkin>();
  EXPECT_EQ(game, manager.Register<CQuellvaneSkin>());
  EXPECT_EQ(game, manager.FindSkin(1000));
  EXPECT_STREQ("Windows 2000", manager.GetCurrentSkin()->GetName());
}

TEST_F(CPwSkinWindows_Test, A_Window_Without_A_Skin_Is_Drawn_By_The_Default_Skin_And_One_Given_The_Game_Skin_By_It) {
  CPwWindow *const window = Make<CPwWindow>(100, 100, 300, 250);
  // The window has not been given a skin, so its Draw falls back on the manager's current one,
  // which stays the default even after the game skin is registered.
  Run([&](Draw_context &c) { window->Draw(c); });
  ASSERT_FALSE(Fills().empty());
  EXPECT_EQ(Skin::FACE, Fills()[0].argb);

  window->SetSkin(CPwSkinManager::Instance().Register<CQuellvaneSkin>(), true);
  Run([&](Draw_context &c) { window->Draw(c); });
  ASSERT_FALSE(Fills().empty());
  EXPECT_EQ(CQuellvaneSkin::WINDOW_FILL, Fills()[0].argb);
}

TEST_F(CPwSkinWindows_Test, Names_Itself_And_Gives_The_Frame_Metrics) {
  EXPECT_STREQ("Windows 2000", skin.GetName());
  EXPECT_EQ(1, skin.GetId());
  // The six metrics are compared as one vector, so a failure shows them all together.
  EXPECT_EQ((std::vector<int32_t>{2, 2, 1, 1, 19, 1}),
            (std::vector<int32_t>{skin.GetBorderWidth(), skin.GetEdgeWidth(), skin.GetSpareMetric1(),
                                  skin.GetItemInset(), skin.GetSpareMetric2(), skin.GetSpareMetric3()}));
}

// Window (100, 100)-(300, 250): the title area is 4 pixels in and 18 high;
// the title, 8 pixels high, sits at x 108 and y 104 + 9 - 4.
TEST_F(CPwSkinWindows_Test, A_Window_Is_A_Grey_Face_With_A_Gradient_Title_Bar_And_A_White_Title) {
  CPwWindow *const window = Make<CPwWindow>(100, 100, 300, 250);
  window->SetTitle(L"Ab");
  // Inactive has to come first: Activate is not undone, so the second pass sees the same window as
  // the active one.
  for (const bool active : {false, true}) {
    if (active) {
      application->Activate(window);
    }
    Run([&](Draw_context &c) { skin.DrawWindow(c, *window); });
    const std::vector<Recorded_Fill> fills = Fills();
    ASSERT_EQ(2u, fills.size());
    EXPECT_EQ((std::vector<float>{100, 100, 300, 250, static_cast<float>(Skin::FACE)}),
              (std::vector<float>{fills[0].l, fills[0].t, fills[0].r, fills[0].b, static_cast<float>(fills[0].argb)}));
    EXPECT_TRUE(Has_Line(Skin::WINDOW_OUTLINE, 100, 100, 300, 100));
    // The title area is inset by 4 pixels on the left, top and right: 100 + 4 = 104 and 300 - 4 =
    // 296, with the bottom at 104 + 18 = 122.
    EXPECT_EQ((std::vector<float>{104, 104, 296, 122}),
              (std::vector<float>{fills[1].l, fills[1].t, fills[1].r, fills[1].b}));
    // Left colour at both left corners, right colour at both right ones.
    const auto &first = driver->triangles[2];
    // Triangles 0 and 1 make up the face, so number 2 is the first half of the title bar. Its
    // points A and C are on the left edge and B is on the right, which is why A and C share a
    // colour.
    EXPECT_EQ(active ? Skin::ACTIVE_TITLE_LEFT : Skin::INACTIVE_TITLE_LEFT, first.colourA.argb);
    EXPECT_EQ(active ? Skin::ACTIVE_TITLE_RIGHT : Skin::INACTIVE_TITLE_RIGHT, first.colourB.argb);
    EXPECT_EQ(first.colourA.argb, first.colourC.argb);
    const std::vector<Recorded_Fill> title = Glyphs_Of(Skin::TEXT);
    ASSERT_EQ(2u, title.size());
    EXPECT_EQ(108.0f, title[0].l);
    EXPECT_EQ(109.0f, title[0].t);
  }
}

TEST_F(CPwSkinWindows_Test, A_Window_Without_Title_Bar_Is_Face_And_Outline_Only) {
  CPwWindow *const window = Make<CPwWindow>(100, 100, 300, 250);
  window->SetTitleBar(false);
  // The title is set although there is no bar to hold it, so the empty quad list below shows that
  // it is left out too.
  window->SetTitle(L"Ab");
  Run([&](Draw_context &c) { skin.DrawWindow(c, *window); });
  ASSERT_EQ(1u, Fills().size());
  EXPECT_EQ(Skin::FACE, Fills()[0].argb);
  EXPECT_EQ(4u, driver->lines.size());
  EXPECT_TRUE(driver->quads.empty());
}

TEST_F(CPwSkinWindows_Test, A_Window_With_A_Background_Shows_Only_The_Image_Stretched) {
  // The picture is 50 x 25 and the window 200 x 150, so the stretch does not keep the picture's
  // proportions.
  Test_Image picture(50, 25);
  renderer.sprites["back.tga"] = &picture.sprite;
  CPwWindow *const window = Make<CPwWindow>(100, 100, 300, 250);
  ASSERT_FALSE(window->SetBackground("back.tga"));
  Run([&](Draw_context &c) { skin.DrawWindow(c, *window); });
  // Face, outline and title bar gradient all give way to the image.
  EXPECT_TRUE(driver->triangles.empty());
  EXPECT_TRUE(driver->lines.empty());
  ASSERT_EQ(1u, Image_Quads(picture));
  const auto &quad = driver->quads.front();
  EXPECT_EQ((std::vector<float>{100, 100, 300, 250}),
            (std::vector<float>{quad.area.x0, quad.area.y0, quad.area.x1, quad.area.y1}));
}

// "Ab" is 20 x 8 pixels: the tooltip sits above the point.
TEST_F(CPwSkinWindows_Test, A_Tooltip_Sits_Above_The_Point_On_Navy_And_Ends_At_The_Right_Edge) {
  struct Case {
    int32_t x, y;
    float left, top;
  };
  // The text's left edge is x, but at most 800 - 20 = 780, so 780 still fits and 781 is moved back
  // by one. Its top is y - 8, but at least 0: a point at y 4 would give -4 and is held at 0.
  for (const Case c : {Case{100, 100, 100, 92}, Case{780, 100, 780, 92}, Case{781, 100, 780, 92},
                       Case{100, 4, 100, 0}}) {
    Run([&](Draw_context &context) { skin.DrawTooltip(context, c.x, c.y, L"Ab"); });
    const std::vector<Recorded_Fill> glyphs = Glyphs_Of(Skin::TEXT);
    ASSERT_EQ(2u, glyphs.size()) << c.x << "," << c.y;
    EXPECT_EQ(c.left, glyphs[0].l) << c.x << "," << c.y;
    EXPECT_EQ(c.top, glyphs[0].t) << c.x << "," << c.y;
    ASSERT_EQ(1u, Fills().size());
    const Recorded_Fill box = Fills().front();
    // The box reaches 3 pixels beyond the text on each side, 26 x 14 in all. Only the text is kept
    // on the screen: at x 780 the box ends at 803, and with the text at y 0 it starts at -3.
    EXPECT_EQ((std::vector<float>{c.left - 3, c.top - 3, c.left + 23, c.top + 11}),
              (std::vector<float>{box.l, box.t, box.r, box.b}));
    EXPECT_EQ(Skin::TOOLTIP_BACKGROUND, box.argb);
  }
}

TEST_F(CPwSkinWindows_Test, The_Check_Mark_Is_Two_Glyph_Lines) {
  // The 100-pixel square makes the corners readable as percentages: 10%, 60%, then 30%, 80%, then
  // 80%, 10%. The second line starts where the first one ends.
  Run([&](Draw_context &c) { skin.DrawCheckMark(c, 100.0f, 100.0f, 200.0f, 200.0f); });
  ASSERT_EQ(2u, driver->lines.size());
  EXPECT_TRUE(Has_Line(Skin::GLYPH, 110, 160, 130, 180));
  EXPECT_TRUE(Has_Line(Skin::GLYPH, 130, 180, 180, 110));
}

TEST_F(CPwSkinWindows_Test, The_Caret_Is_A_White_Bar_Two_Pixels_Wide) {
  // The arguments are left, top and height: the bar runs from y 20 to 20 + 15 = 35.
  Run([&](Draw_context &c) { skin.DrawCaret(c, 10, 20, 15); });
  ASSERT_EQ(1u, Fills().size());
  const Recorded_Fill bar = Fills().front();
  EXPECT_EQ((std::vector<float>{10, 20, 12, 35}), (std::vector<float>{bar.l, bar.t, bar.r, bar.b}));
  EXPECT_EQ(Skin::TEXT, bar.argb);
}

}  // namespace

}  // namespace cpwskinwindows_test
