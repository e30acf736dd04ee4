/*
 * Checks what the game skin and the default skin draw for popup entries, separators and tab
 * controls, down to pixels and colours. Each check runs a draw call through Run, which clears the
 * driver's records, draws one frame and leaves the resulting lines, triangles and quads to be read
 * back. Fills pairs triangles into rectangles, Glyphs_Of picks text quads by colour and Has_Line
 * looks for an exact line. The popup tests call the skin directly, while the tab tests go through
 * the control's own Draw.
 */
#include "Skin_Fixture.h"

#include "PelmWindows/CPwPopupMenuItemCommand.h"
#include "PelmWindows/CPwPopupMenuItemSeparator.h"
#include "PelmWindows/CPwSkinWindows.h"
#include "PelmWindows/CPwTabButton.h"
#include "PelmWindows/CPwTabCtrl.h"
#include "PelmWindows/CPwTabPageContent.h"
#include "PelmWindows/CQuellvaneSkin.h"
#include "PelmWindows/PopupMenu.h"

#include <memory>
#include <string>

namespace popup_and_tab_skins_test {

namespace {

// The colours each skin gives popup entries, and the skin itself.
struct Popup_Look {
  const char *name;
  // Shared rather than unique, because filling a vector from a braced list copies its elements.
  std::shared_ptr<CPwSkin> skin;
  uint32_t highlighted;
  uint32_t plain;
  uint32_t text;
  // Colours both the submenu triangle and the separator.
  uint32_t line;
};

// Pairs each skin with its own colour constants, so that one test body can check both. The name is
// printed on a failure to tell which skin was being drawn.
std::vector<Popup_Look> Both_Skins() {
  return {{"game", std::make_shared<CQuellvaneSkin>(), CQuellvaneSkin::POPUP_COMMAND_HIGHLIGHT,
           CQuellvaneSkin::POPUP_FACE, CQuellvaneSkin::POPUP_TEXT, CQuellvaneSkin::POPUP_LINE},
          {"default", std::make_shared<CPwSkinWindows>(), CPwSkinWindows::HIGHLIGHT, CPwSkinWindows::FACE,
           CPwSkinWindows::TEXT, CPwSkinWindows::BORDER_GREY}};
}

// A menu at (100, 100)-(300, 200): its first entry spans (101, 102)-(299, 122).
class Popup_Skins_Test : public Skin_Test {
 protected:
  void SetUp() override {
    Skin_Test::SetUp();
    menu = Make<PopupMenu>(100, 100, 300, 200);
  }
  PopupMenu *menu = nullptr;
};

TEST_F(Popup_Skins_Test, A_Command_Entry_Lights_Up_Under_The_Cursor_With_Its_Text_Ten_Pixels_In) {
  CPwPopupMenuItemCommand *const entry = menu->AddCommandItem(1, L"Go", nullptr);
  for (const Popup_Look &look : Both_Skins()) {
    for (const bool hovered : {true, false}) {
      if (hovered) {
        entry->OnMouseEnter(150, 110);
      } else {
        // Both skins draw the same entry, so leaving it in the second round also resets it before
        // the next skin's hovered round.
        entry->OnMouseLeave(0, 0);
      }
      Run([&](Draw_context &context) { look.skin->DrawPopupCommandItem(context, *entry); });
      ASSERT_EQ(1u, Fills().size()) << look.name;
      EXPECT_EQ(hovered ? look.highlighted : look.plain, Fills()[0].argb) << look.name << hovered;
      EXPECT_NEAR(101.0f, Fills()[0].l, 0.01f) << look.name;
      EXPECT_NEAR(122.0f, Fills()[0].b, 0.01f) << look.name;
      // Text is found by its colour alone: "Go" gives two glyphs, the first starting at 101 + 10 =
      // 111.
      const std::vector<Recorded_Fill> glyphs = Glyphs_Of(look.text);
      ASSERT_EQ(2u, glyphs.size()) << look.name;
      EXPECT_EQ(111.0f, glyphs[0].l) << look.name;
      // Centred on the entry's middle row (112), 8 pixels high.
      EXPECT_EQ(108.0f, glyphs[0].t) << look.name;
    }
  }
}

TEST_F(Popup_Skins_Test, A_Submenu_Entry_Adds_A_Triangle_Pointing_Right_And_A_Separator_Is_A_Filled_Line) {
  CPwPopupMenuItemCommand *const entry = menu->AddCommandItem(1, L"", nullptr);
  CPwPopupMenuItemSeparator *const separator = menu->AddSeparator();
  for (const Popup_Look &look : Both_Skins()) {
    Run([&](Draw_context &context) { look.skin->DrawPopupSubmenuItem(context, *entry); });
    const auto &t = driver->triangles;
    // The background may be made of triangles too, so the arrow is picked out by the line colour.
    const auto arrow = std::find_if(t.begin(), t.end(), [&](const auto &tri) { return tri.colourA.argb == look.line; });
    ASSERT_NE(t.end(), arrow) << look.name;
    // Measured from the entry's right edge at 299 and its middle row at 112: the tip is 5 pixels
    // in (294), the base 12 pixels in (287), and the base reaches 5 pixels above and below the
    // middle.
    EXPECT_EQ((Vec2<float>{287, 107}), arrow->a) << look.name;
    EXPECT_EQ((Vec2<float>{294, 112}), arrow->b) << look.name;
    EXPECT_EQ((Vec2<float>{287, 117}), arrow->c) << look.name;
    // The entry's caption is empty, so no text quads may appear beside the arrow.
    EXPECT_TRUE(Glyphs_Of(look.text).empty()) << look.name;

    // The separator's three pixels under the entry.
    Run([&](Draw_context &context) { look.skin->DrawPopupSeparator(context, *separator); });
    ASSERT_EQ(1u, Fills().size()) << look.name;
    EXPECT_EQ(look.line, Fills()[0].argb) << look.name;
    EXPECT_TRUE(Near({101, 122, 299, 125}, {Fills()[0].l, Fills()[0].t, Fills()[0].r, Fills()[0].b})) << look.name;
  }
}

TEST_F(Popup_Skins_Test, A_Plain_Popup_Item_Lights_Up_For_Either_Flag_And_Centres_Its_Text) {
  CPwWidget *const entry = Make<CPwWidget>(100, 100, 300, 120);
  struct Case {
    bool highlighted, selected, lit;
  };
  // The game skin uses other colours here than for command entries, so the values of Popup_Look do
  // not fit; the default skin keeps the same pair for both.
  const uint32_t gameLit = CQuellvaneSkin::POPUP_HIGHLIGHT;
  const uint32_t gamePlain = CQuellvaneSkin::POPUP_CLEAR;
  for (const Case c : {Case{true, false, true}, Case{false, true, true}, Case{false, false, false}}) {
    CQuellvaneSkin game;
    Run([&](Draw_context &context) { game.DrawPopupItem(context, *entry, L"AB", c.highlighted, c.selected); });
    ASSERT_EQ(1u, Fills().size());
    EXPECT_EQ(c.lit ? gameLit : gamePlain, Fills()[0].argb) << c.highlighted << c.selected;
    ASSERT_EQ(2u, Glyphs_Of(CQuellvaneSkin::POPUP_TEXT).size());
    // "AB" is 20 pixels wide: centred on x 200.
    EXPECT_EQ(190.0f, Glyphs_Of(CQuellvaneSkin::POPUP_TEXT)[0].l);

    CPwSkinWindows plain;
    // Run clears the records first, so the fill and glyphs read below belong to the default skin
    // alone.
    Run([&](Draw_context &context) { plain.DrawPopupItem(context, *entry, L"AB", c.highlighted, c.selected); });
    EXPECT_EQ(c.lit ? CPwSkinWindows::HIGHLIGHT : CPwSkinWindows::FACE, Fills()[0].argb);
    ASSERT_EQ(2u, Glyphs_Of(CPwSkinWindows::TEXT).size());
    EXPECT_EQ(190.0f, Glyphs_Of(CPwSkinWindows::TEXT)[0].l);
  }
}

// A tab control at (100, 100)-(500, 300) in the game skin, its page frame
// 30 pixels below its top.
class Tab_Skin_Test : public Skin_Test {
 protected:
  void SetUp() override {
    Skin_Test::SetUp();
    tabs = Make<CPwTabCtrl>(100, 100, 500, 300);
    tabs->SetSkin(&skin, false);
  }
  CPwTabPageContent *Page(const std::wstring &title) {
    CPwTabPageContent *const page = new CPwTabPageContent;
    // Pages enter made after the tab control, and TearDown walks that list backwards, so they are
    // destroyed before the control that shows them.
    made.push_back(page);
    tabs->AddPage(page, title);
    return page;
  }
  CQuellvaneSkin skin;
  CPwTabCtrl *tabs = nullptr;
};

TEST_F(Tab_Skin_Test, The_Page_Frame_Starts_Right_Of_The_Last_Tab_And_The_Selected_Tab_Is_Open_At_The_Bottom) {
  // The first page added is the selected one, with no call to choose it; the checks below rely on
  // that.
  Page(L"AB");
  Page(L"ABCDEF");
  Run([&](Draw_context &context) { tabs->Draw(context); });
  // The tabs span 100-180 and 180-300, 18 pixels high (8 + 10).
  const CPwTabButton &first = *tabs->GetPages().front()->tabButton;
  const CPwTabButton &second = *tabs->GetPages().back()->tabButton;
  float l = 0, t = 0, r = 0, b = 0;
  first.GetScreenRect(l, t, r, b);
  // Each tab is its caption's width plus 60 pixels: "AB" is 20 wide and gives 80, "ABCDEF" is 60
  // wide and gives 120.
  EXPECT_EQ((std::vector<float>{100, 100, 180, 118}), (std::vector<float>{l, t, r, b}));
  second.GetScreenRect(l, t, r, b);
  EXPECT_EQ((std::vector<float>{180, 100, 300, 118}), (std::vector<float>{l, t, r, b}));

  using Skin = CQuellvaneSkin;
  // The frame's top lies at 100 + 30 = 130 and starts at x 300, where the second tab ends.
  EXPECT_TRUE(Has_Line(Skin::GOLD, 300, 130, 500, 130)) << "the frame's top, from the widest tab on";
  EXPECT_FALSE(Has_Line(Skin::GOLD, 100, 130, 500, 130));
  EXPECT_TRUE(Has_Line(Skin::GOLD, 100, 300, 500, 300)) << "the frame's bottom";
  EXPECT_TRUE(Has_Line(Skin::GOLD, 100, 130, 100, 300)) << "the frame's left side";

  // The unselected second tab: a panel face, sunken (gold one pixel
  // outside, its bottom line included). The selected first one: no face,
  // gold on three sides only, so it runs into the page.
  const std::vector<Recorded_Fill> fills = Fills();
  // Only the unselected tab has a face, so a second fill would mean that the selected tab or the
  // page frame was painted over.
  ASSERT_EQ(1u, fills.size());
  EXPECT_EQ(Skin::PANEL, fills[0].argb);
  EXPECT_EQ(180.0f, fills[0].l);
  // Has_Line compares the ends in drawing order, so this line matches only when drawn from right
  // to left. It runs one pixel beyond the tab's 180-300 on both sides and one below its bottom at
  // 118.
  EXPECT_TRUE(Has_Line(Skin::GOLD, 301, 119, 179, 119));
  EXPECT_TRUE(Has_Line(Skin::GOLD, 100, 100, 180, 100)) << "the selected tab's top";
  EXPECT_TRUE(Has_Line(Skin::GOLD, 100, 100, 100, 118)) << "the selected tab's left";
  EXPECT_TRUE(Has_Line(Skin::GOLD, 180, 100, 180, 118)) << "the selected tab's right";
  EXPECT_FALSE(Has_Line(Skin::GOLD, 100, 118, 180, 118)) << "no bottom on the selected tab";
  // Two glyphs from "AB" and six from "ABCDEF".
  EXPECT_EQ(8u, Glyphs_Of(Skin::CAPTION).size()) << "both captions, in the caption colour";
}

TEST_F(Tab_Skin_Test, The_Default_Skin_Draws_Nothing_Of_A_Tab_Control) {
  Page(L"AB");
  CPwSkinWindows plain;
  // Replaces the game skin that SetUp gave the control.
  tabs->SetSkin(&plain, false);
  Run([&](Draw_context &context) { tabs->Draw(context); });
  EXPECT_TRUE(driver->lines.empty());
  EXPECT_TRUE(driver->triangles.empty());
  EXPECT_TRUE(driver->quads.empty());
}

}  // namespace

}  // namespace popup_and_tab_skins_test
