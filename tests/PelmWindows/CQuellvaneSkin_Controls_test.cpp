/*
 * Checks how CQuellvaneSkin paints single controls, by the fills, lines, glyphs and image quads
 * that reach a recording driver. A typical test puts a widget at known pixels, sets its state,
 * draws it inside one Run and compares the recording with exact coordinates and the skin's colour
 * constants. Many tests draw again after a state change and count on the new recording holding
 * nothing of the earlier one. Text positions follow from glyphs 10 pixels wide and 8 high.
 */
#include "Skin_Fixture.h"

#include "PelmWindows/CPwBitmap.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwCaret.h"
#include "PelmWindows/CPwEditBox.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwListBackground.h"
#include "PelmWindows/CPwListBox.h"
#include "PelmWindows/CPwListColumn.h"
#include "PelmWindows/CPwMessageBox.h"
#include "PelmWindows/CPwPushButton.h"
#include "PelmWindows/CPwRadioButton.h"
#include "PelmWindows/CPwScrollBar.h"
#include "PelmWindows/CPwScrollBarBackground.h"
#include "PelmWindows/CPwScrollBarButton.h"
#include "PelmWindows/CPwScrollBarMarker.h"
#include "PelmWindows/CPwSlider.h"
#include "PelmWindows/CPwSliderMarker.h"
#include "PelmWindows/CQuellvaneSkin.h"

#include <cmath>
#include <string>
#include <tuple>

namespace cquellvaneskin_controls_test {

namespace {

using Skin = CQuellvaneSkin;

// Both Rect_Of overloads give left, top, right, bottom, so a widget and a fill can be compared
// directly.
class CQuellvaneSkin_Controls_Test : public Skin_Test {
 protected:
  // An edit box at (100, 100)-(200, 120): grown by a pixel, its text
  // starts at x 103 with 100 pixels of room, 10 glyphs.
  CPwEditBox *Edit_Box(const std::wstring &text, int32_t caret) {
    CPwEditBox *const box = Make<CPwEditBox>(100, 100, 200, 120);
    // The limit is raised before the text goes in, and the caret comes last because its position
    // counts characters of that text.
    box->SetMaxLength(100);
    box->SetText(text);
    box->SetCaretPos(caret);
    return box;
  }
  // Keeps the order of drawing. The tests take front and back as the leftmost and rightmost glyph,
  // which holds while text is drawn left to right.
  std::vector<float> Glyph_Lefts(uint32_t argb) const {
    std::vector<float> lefts;
    for (const Recorded_Fill &glyph : Glyphs_Of(argb)) {
      lefts.push_back(glyph.l);
    }
    return lefts;
  }

  // The pixel rectangle of a widget, truncated as the skin does.
  static std::vector<float> Rect_Of(const CPwWidget &widget) {
    // A widget's place is set as fractions of a larger area, so an edge meant for a whole pixel
    // may come back slightly off it.
    float l = 0, t = 0, r = 0, b = 0;
    widget.GetScreenRect(l, t, r, b);
    return {std::trunc(l), std::trunc(t), std::trunc(r), std::trunc(b)};
  }
  static std::vector<float> Rect_Of(const Recorded_Fill &fill) { return {fill.l, fill.t, fill.r, fill.b}; }

  CQuellvaneSkin skin;
};

// The button (100, 100)-(200, 140) with the caption "Ask" (30 x 8 pixels).
TEST_F(CQuellvaneSkin_Controls_Test, A_Button_Brightens_Under_The_Cursor_And_Sinks_Only_While_Also_Pressed) {
  CPwButton *const button = Make<CPwButton>(100, 100, 200, 140);
  button->SetText(L"Ask");
  struct Case {
    float cursorX;
    bool pressed;
    uint32_t face;
    bool sunken;
  };
  // The button's own pixels run from 100 to 199.
  for (const Case c : {Case{150, false, Skin::HOVER_PANEL, false}, Case{10, false, Skin::PANEL, false},
                       Case{150, true, Skin::HOVER_PANEL, true}, Case{10, true, Skin::PANEL, false},
                       Case{100, false, Skin::HOVER_PANEL, false}, Case{99, false, Skin::PANEL, false},
                       Case{199, false, Skin::HOVER_PANEL, false}, Case{200, false, Skin::PANEL, false}}) {
    // Hover follows the cursor, while the press below lands at (150, 120), inside the button. The
    // fourth row is thus a pressed button whose cursor is away at x 10, and it must stay raised.
    Cursor(c.cursorX, 120);
    if (c.pressed) {
      button->OnLButtonDown(150, 120, CPwWidget::KEY_FLAG_LEFT);
    }
    Run([&](Draw_context &context) { skin.DrawButton(context, *button, false); });
    ASSERT_EQ(1u, Fills().size());
    EXPECT_EQ(c.face, Fills()[0].argb) << c.cursorX << c.pressed;
    // Sunken: gold one pixel outside; raised: gold on the edge, light above.
    EXPECT_EQ(c.sunken, Has_Line(Skin::GOLD, 99, 99, 201, 99)) << c.cursorX << c.pressed;
    EXPECT_EQ(!c.sunken, Has_Line(Skin::LIGHT, 100, 99, 200, 99)) << c.cursorX << c.pressed;
    const std::vector<Recorded_Fill> caption = Glyphs_Of(Skin::CAPTION);
    ASSERT_EQ(3u, caption.size());
    // The caption is centred: 100 + (100 - 30) / 2 = 135 and 100 + (40 - 8) / 2 = 116. It does not
    // move when the face sinks.
    EXPECT_EQ(135.0f, caption[0].l);
    EXPECT_EQ(116.0f, caption[0].t);
    // One button serves all the rows, so a press must not last into the next: the fifth row hovers
    // without a press and expects a raised face.
    button->OnMouseLeave(0, 0);
  }
}

TEST_F(CQuellvaneSkin_Controls_Test, A_Pressed_Push_Button_Shows_An_Orange_Inset_And_A_Dim_Button_Dim_Colours) {
  CPwPushButton *const push = Make<CPwPushButton>(100, 100, 200, 140);
  Cursor(10, 10);
  Run([&](Draw_context &c) { skin.DrawPushButton(c, *push); });
  ASSERT_EQ(1u, Fills().size());
  EXPECT_TRUE(Has_Line(Skin::LIGHT, 100, 99, 200, 99));

  push->SetPressed(true);
  Run([&](Draw_context &c) { skin.DrawPushButton(c, *push); });
  // Pressing adds two fills, the last being the orange inset 3 pixels in from each side: 100 + 3 =
  // 103 and 200 - 3 = 197. Its gold line at 102 is one pixel outside the inset, like the sunken
  // edge of a plain button.
  const std::vector<Recorded_Fill> fills = Fills();
  ASSERT_EQ(3u, fills.size());
  EXPECT_EQ((std::vector<float>{103, 103, 197, 137}), Rect_Of(fills[2]));
  EXPECT_EQ(Skin::ORANGE, fills[2].argb);
  EXPECT_TRUE(Has_Line(Skin::GOLD, 102, 102, 198, 102));

  push->SetText(L"A");
  Run([&](Draw_context &c) { skin.DrawDimButton(c, *push, false); });
  ASSERT_EQ(1u, Fills().size());
  EXPECT_EQ(Skin::DIM_PANEL, Fills()[0].argb);
  EXPECT_EQ(1u, Glyphs_Of(Skin::DIM_TEXT).size());
}

// The two glyphs measure 20 by 8 in a label of 200 by 40. Alignment 0 starts at the left and top,
// 1 centres at 100 + (200 - 20) / 2 = 190 and 100 + (40 - 8) / 2 = 116, and 2 ends at the far
// edges, 300 - 20 = 280 and 140 - 8 = 132. With 7 the text lands at the screen's origin.
TEST_F(CQuellvaneSkin_Controls_Test, A_Label_At_The_Default_Colour_Is_Gold_Text_And_Aligns_To_Its_Edges) {
  CPwLabel *const label = Make<CPwLabel>(100, 100, 300, 140);
  label->text = L"Ab";
  struct Case {
    int32_t horizontal, vertical;
    uint32_t colour, printed;
    float x, y;
  };
  for (const Case c : {Case{0, 0, 0xFFFFFFFF, Skin::GOLD_TEXT, 100, 100},
                       Case{1, 1, 0xFF123456, 0xFF123456, 190, 116},
                       Case{2, 2, 0xFF123456, 0xFF123456, 280, 132}, Case{7, 7, 0xFFFFFFFF, Skin::GOLD_TEXT, 0, 0}}) {
    label->horizontalAlignment = c.horizontal;
    label->verticalAlignment = c.vertical;
    // Opaque white stands for the default colour and is printed as GOLD_TEXT; 0xFF123456 is
    // printed as it is.
    label->SetColour(c.colour, false);
    Run([&](Draw_context &context) { skin.DrawLabel(context, *label); });
    const std::vector<Recorded_Fill> glyphs = Glyphs_Of(c.printed);
    ASSERT_EQ(2u, glyphs.size()) << c.horizontal;
    EXPECT_EQ(c.x, glyphs[0].l) << c.horizontal;
    EXPECT_EQ(c.y, glyphs[0].t) << c.horizontal;
  }
}

TEST_F(CQuellvaneSkin_Controls_Test, A_Radio_Button_Draws_Its_Label_And_An_Orange_Square_When_Selected) {
  CPwRadioButton *const radio = Make<CPwRadioButton>(100, 100, 300, 120);
  radio->SetText(L"Ab");
  Cursor(10, 10);
  const std::vector<float> square = Rect_Of(radio->GetInnerButton());
  for (const bool selected : {false, true}) {
    radio->SetChecked(selected);
    Run([&](Draw_context &c) { skin.DrawRadioButton(c, *radio); });
    EXPECT_EQ(2u, Glyphs_Of(Skin::GOLD_TEXT).size());
    const std::vector<Recorded_Fill> fills = Fills();
    // The panel square is painted in both states, and the orange mark must come second to lie over
    // it.
    ASSERT_EQ(selected ? 2u : 1u, fills.size());
    EXPECT_EQ(square, Rect_Of(fills[0]));
    EXPECT_EQ(Skin::PANEL, fills[0].argb);
    if (selected) {
      EXPECT_EQ((std::vector<float>{square[0] + 3, square[1] + 3, square[2] - 3, square[3] - 3}), Rect_Of(fills[1]));
      EXPECT_EQ(Skin::ORANGE, fills[1].argb);
    }
  }
}

TEST_F(CQuellvaneSkin_Controls_Test, Scroll_Bar_Parts_Are_Gold_Lines_A_Gold_Thumb_And_Gold_Arrow_Faces) {
  CPwScrollBar *const bar = Make<CPwScrollBar>(100, 100, 300, 120);
  // The track is three upright lines at its left edge, at offsets -1, 0 and +1, each running one
  // pixel past the top and bottom.
  const std::vector<float> track = Rect_Of(*bar->GetTrack());
  Run([&](Draw_context &c) { skin.DrawScrollBarBackground(c, *bar->GetTrack()); });
  ASSERT_EQ(3u, driver->lines.size());
  EXPECT_TRUE(Has_Line(Skin::LIGHT, track[0] - 1, track[1] - 1, track[0] - 1, track[3] + 1));
  EXPECT_TRUE(Has_Line(Skin::GOLD, track[0], track[1] - 1, track[0], track[3] + 1));
  EXPECT_TRUE(Has_Line(Skin::DARK, track[0] + 1, track[1] - 1, track[0] + 1, track[3] + 1));

  const std::vector<float> thumb = Rect_Of(*bar->GetThumb());
  Run([&](Draw_context &c) { skin.DrawScrollBarMarker(c, *bar->GetThumb()); });
  ASSERT_EQ(1u, Fills().size());
  EXPECT_EQ((std::vector<float>{thumb[0] + 3, thumb[1] + 3, thumb[2] - 3, thumb[3] - 3}), Rect_Of(Fills()[0]));
  EXPECT_EQ(Skin::GOLD, Fills()[0].argb);

  // An empty thumb (left = right) is not drawn.
  bar->GetThumb()->SetRectValues(0.5f, 0.0f, 0.5f, 1.0f);
  Run([&](Draw_context &c) { skin.DrawScrollBarMarker(c, *bar->GetThumb()); });
  EXPECT_TRUE(driver->triangles.empty());
  EXPECT_TRUE(driver->lines.empty());

  CPwScrollBarButton &back = *bar->GetBackButton();
  const std::vector<float> r = Rect_Of(back);
  const float w = r[2] - r[0];
  const float h = r[3] - r[1];
  Run([&](Draw_context &c) { skin.DrawScrollLeftButton(c, back); });
  ASSERT_EQ(1u, Fills().size());
  EXPECT_EQ(Skin::GOLD, Fills()[0].argb);
  EXPECT_TRUE(Has_Line(Skin::GOLD, r[0], r[1], r[0], r[3]));
  // A filled rectangle takes two triangles, so the face is the first two and the arrow the third.
  ASSERT_EQ(3u, driver->triangles.size());
  const auto &arrow = driver->triangles[2];
  EXPECT_EQ(Skin::ARROW, arrow.colourA.argb);
  // The corners are fractions of the button, so the arrow scales with it. On a button 20 pixels
  // square the upright side is at x 14, from y 6 to 14, and the tip at (6, 10).
  EXPECT_EQ((std::vector<float>{r[0] + 0.7f * w, r[1] + 0.3f * h, r[0] + 0.7f * w, r[1] + 0.7f * h, r[0] + 0.3f * w,
                                r[1] + 0.5f * h}),
            (std::vector<float>{arrow.a.x, arrow.a.y, arrow.b.x, arrow.b.y, arrow.c.x, arrow.c.y}));
  // A pressed arrow button sinks: gold one pixel outside its face.
  back.OnLButtonDown(0, 0, CPwWidget::KEY_FLAG_LEFT);
  Run([&](Draw_context &c) { skin.DrawScrollDownButton(c, back); });
  EXPECT_TRUE(Has_Line(Skin::GOLD, r[0] + 2, r[1] + 2, r[2] - 2, r[1] + 2));
  back.OnLButtonUp(0, 0, CPwWidget::KEY_FLAG_LEFT);
}

TEST_F(CQuellvaneSkin_Controls_Test, Lists_And_Column_Headers_Are_Panels_In_The_Second_Border) {
  CPwListBox *const list = Make<CPwListBox>(100, 100, 300, 300);
  list->AddColumn(L"Ab", 1.0f);
  list->ShowHeaders(true);
  CPwListBackground &background = *list->GetBackground();
  Run([&](Draw_context &c) { skin.DrawListBox(c, background); });
  ASSERT_EQ(1u, Fills().size());
  EXPECT_EQ(Rect_Of(background), Rect_Of(Fills()[0]));
  EXPECT_EQ(Skin::PANEL, Fills()[0].argb);
  // The second border is 24 lines: three along each edge, and 12 for joints and corner pixels.
  EXPECT_EQ(24u, driver->lines.size());

  CPwListColumn &column = *list->GetColumns()[0];
  const std::vector<float> header = Rect_Of(column);
  Run([&](Draw_context &c) { skin.DrawListColumn(c, column); });
  ASSERT_EQ(1u, Fills().size());
  EXPECT_EQ(header, Rect_Of(Fills()[0]));
  const std::vector<Recorded_Fill> title = Glyphs_Of(Skin::LIGHT);
  ASSERT_EQ(2u, title.size());
  EXPECT_EQ(header[0] + 4, title[0].l);
  // The top is the header's middle less half a glyph's height, cut to a whole pixel: a header from
  // 100 to 119 gives 109.5 - 4 = 105.5, so 105.
  EXPECT_EQ(std::trunc((header[1] + header[3]) * 0.5f - 4.0f), title[0].t);
}

TEST_F(CQuellvaneSkin_Controls_Test, An_Edit_Box_Is_A_Panel_Grown_By_A_Pixel_In_Gold_With_Its_Text_Centred) {
  CPwEditBox *const box = Edit_Box(L"AbC", 3);
  Run([&](Draw_context &c) { skin.DrawEditBox(c, *box); });
  ASSERT_EQ(1u, Fills().size());
  const Recorded_Fill face = Fills().front();
  EXPECT_EQ((std::vector<float>{99, 99, 201, 121}), (std::vector<float>{face.l, face.t, face.r, face.b}));
  EXPECT_EQ(Skin::PANEL, face.argb);
  EXPECT_TRUE(Has_Line(Skin::GOLD, 99, 99, 201, 99));
  // The text starts 4 pixels inside the grown panel, 99 + 4 = 103. Its top is centred in the
  // panel's 22 pixels: 99 + (22 - 8) / 2 = 106.
  EXPECT_EQ((std::vector<float>{103, 113, 123}), Glyph_Lefts(Skin::POPUP_TEXT));
  EXPECT_EQ(106.0f, Glyphs_Of(Skin::POPUP_TEXT)[0].t);
}

TEST_F(CQuellvaneSkin_Controls_Test, A_Too_Wide_Edit_Text_Shows_Up_To_The_Caret_Ending_8_Pixels_Before_The_Room) {
  // Caret at the end of 15 glyphs: the last 9 fit, moved right so that
  // they end at 103 + 100 - 8.
  CPwEditBox *const box = Edit_Box(std::wstring(15, L'A'), 15);
  Run([&](Draw_context &c) { skin.DrawEditBox(c, *box); });
  std::vector<float> lefts = Glyph_Lefts(Skin::POPUP_TEXT);
  // With the caret at the end 100 - 8 = 92 pixels are left, enough for 9 whole glyphs. They take
  // 90, so they start at 105 and end at 195.
  ASSERT_EQ(9u, lefts.size());
  EXPECT_EQ(195.0f, lefts.back() + GLYPH_WIDTH);

  // Caret at 12: the text from glyph 3 on, as much as the room holds.
  box->SetCaretPos(12);
  Run([&](Draw_context &c) { skin.DrawEditBox(c, *box); });
  lefts = Glyph_Lefts(Skin::POPUP_TEXT);
  // The 9 glyphs that fit before the caret begin at 12 - 9 = 3. From there 12 remain, the room
  // takes 10 of them, and this time they start at 103.
  ASSERT_EQ(10u, lefts.size());
  EXPECT_EQ(103.0f, lefts.front());
}

TEST_F(CQuellvaneSkin_Controls_Test, An_Edit_Text_Scrolls_Once_It_Is_As_Wide_As_The_Room) {
  // 9 glyphs (90 pixels) fit the 100 pixels of room; 10 (100 pixels) scroll
  // with the caret at the end: 9 shown, ending 8 pixels before the room.
  for (const auto &[length, shown, left] : {std::tuple<size_t, size_t, float>{9, 9, 103}, {10, 9, 105}}) {
    // Ten glyphs fill the room exactly, which already counts as too wide, so the first is left out
    // and the rest start at 195 - 90 = 105.
    CPwEditBox *const box = Edit_Box(std::wstring(length, L'A'), static_cast<int32_t>(length));
    Run([&](Draw_context &c) { skin.DrawEditBox(c, *box); });
    const std::vector<float> lefts = Glyph_Lefts(Skin::POPUP_TEXT);
    ASSERT_EQ(shown, lefts.size()) << length;
    EXPECT_EQ(left, lefts.front()) << length;
  }
}

TEST_F(CQuellvaneSkin_Controls_Test, Composed_Characters_Take_The_Colours_Of_Their_Attributes) {
  CPwEditBox *const box = Edit_Box(L"ABCDEF", 1);
  box->SetComposing(true);
  // The attributes belong to the characters from the caret on, so A keeps the ordinary colour. B
  // to F take 0, 1, 2, 3 and 9 in turn, and 9, outside 0 to 3, gives WINDOW_FILL.
  box->SetCompositionAttributes({0, 1, 2, 3, 9});
  Run([&](Draw_context &c) { skin.DrawEditBox(c, *box); });
  EXPECT_EQ((std::vector<float>{103}), Glyph_Lefts(Skin::POPUP_TEXT));
  EXPECT_EQ((std::vector<float>{113}), Glyph_Lefts(Skin::ORANGE));
  EXPECT_EQ((std::vector<float>{123}), Glyph_Lefts(Skin::LIGHT));
  EXPECT_EQ((std::vector<float>{133}), Glyph_Lefts(Skin::GOLD));
  EXPECT_EQ((std::vector<float>{143}), Glyph_Lefts(Skin::DARK));
  EXPECT_EQ((std::vector<float>{153}), Glyph_Lefts(Skin::WINDOW_FILL));
}

// The box holds four characters: of the composition "BCDEF" after "A",
// the last two fall past the limit and are dimmed.
TEST_F(CQuellvaneSkin_Controls_Test, Composed_Characters_Past_The_Boxs_Limit_Are_Dimmed) {
  CPwEditBox *const box = Edit_Box(L"ABCDEF", 1);
  // Lowered only after the text is in, which leaves the composition whole. A takes the first of
  // four places and B, C and D the rest, so E and F are dim despite attribute 0.
  box->SetMaxLength(4);
  box->SetComposing(true);
  box->SetCompositionAttributes({0, 0, 0, 0, 0});
  Run([&](Draw_context &c) { skin.DrawEditBox(c, *box); });
  EXPECT_EQ((std::vector<float>{113, 123, 133}), Glyph_Lefts(Skin::ORANGE));
  EXPECT_EQ((std::vector<float>{143, 153}), Glyph_Lefts(Skin::DIM_TEXT));
}

TEST_F(CQuellvaneSkin_Controls_Test, The_Focused_Edit_Box_Draws_The_Caret_After_The_Text_Before_It) {
  CPwEditBox *const box = Edit_Box(L"Abc", 1);
  application->SetFocus(box);
  box->SetCaretPos(1);
  application->GetCaret()->SetHeld(true);
  Run([&](Draw_context &c) { skin.DrawEditBox(c, *box); });
  ASSERT_EQ(2u, Fills().size());
  const Recorded_Fill caret = Fills()[1];
  // The caret stands after one glyph, at 103 + 10 = 113, and is 2 pixels wide. It is painted after
  // the face, so it shows on top.
  EXPECT_EQ((std::vector<float>{113, 101, 115, 121}), (std::vector<float>{caret.l, caret.t, caret.r, caret.b}));

  box->Enable(false);
  Run([&](Draw_context &c) { skin.DrawEditBox(c, *box); });
  EXPECT_EQ(1u, Fills().size());
  application->GetCaret()->SetHeld(false);
}

TEST_F(CQuellvaneSkin_Controls_Test, A_Slider_Is_A_Panel_Wedge_In_Thick_Lines_With_A_Gold_Thumb) {
  CPwSlider *const slider = Make<CPwSlider>(100, 100, 200, 130);
  slider->SetRange(10);
  slider->SetPos(5);
  // Both go into one Run, the slider first, so that front() below is the wedge and not part of the
  // thumb.
  Run([&](Draw_context &c) {
    skin.DrawSlider(c, *slider);
    skin.DrawSliderMarker(c, *slider->GetThumb());
  });
  ASSERT_GE(driver->triangles.size(), 1u);
  const auto &wedge = driver->triangles.front();
  EXPECT_EQ((std::vector<float>{100, 127, 200, 103, 200, 127}),
            (std::vector<float>{wedge.a.x, wedge.a.y, wedge.b.x, wedge.b.y, wedge.c.x, wedge.c.y}));
  EXPECT_EQ(Skin::PANEL, wedge.colourA.argb);
  // Each side four dark passes a third of a pixel off, then gold.
  EXPECT_TRUE(Has_Line(Skin::GOLD, 100, 127, 200, 103));
  EXPECT_TRUE(Has_Line(Skin::GOLD, 200, 103, 200, 127));
  EXPECT_TRUE(Has_Line(Skin::GOLD, 200, 127, 100, 127));
  EXPECT_EQ(3u * 4u + 2u, Lines_Of(Skin::DARK).size());  // and the thumb's bevel
  // The thumb spans 145-155 of the width: its face is 6 pixels round 150.
  const std::vector<Recorded_Fill> fills = Fills();
  // Fills reports rectangles, so the wedge is not counted. Position 5 of 10 puts the thumb's
  // middle at 150, and its face is 2 pixels narrower at each side: 145 + 2 = 147.
  ASSERT_EQ(1u, fills.size());
  EXPECT_EQ((std::vector<float>{147, 100, 153, 130}),
            (std::vector<float>{fills[0].l, fills[0].t, fills[0].r, fills[0].b}));
  EXPECT_EQ(Skin::GOLD, fills[0].argb);
}

TEST_F(CQuellvaneSkin_Controls_Test, A_Bitmap_Is_Its_Image_Stretched_In_The_Second_Border) {
  Test_Image picture(10, 10);
  renderer.sprites["pic.tga"] = &picture.sprite;
  CPwBitmap *const bitmap = Make<CPwBitmap>(100, 100, 200, 150);
  Run([&](Draw_context &c) { skin.DrawBitmap(c, *bitmap); });
  EXPECT_EQ(24u, driver->lines.size());
  EXPECT_TRUE(driver->quads.empty());

  bitmap->SetImage("pic.tga");
  Run([&](Draw_context &c) { skin.DrawBitmap(c, *bitmap); });
  EXPECT_EQ(24u, driver->lines.size());
  ASSERT_EQ(1u, Image_Quads(picture));
  EXPECT_EQ((std::vector<float>{100, 100, 200, 150}),
            (std::vector<float>{driver->quads[0].area.x0, driver->quads[0].area.y0, driver->quads[0].area.x1,
                                driver->quads[0].area.y1}));
}

// The box is 400 x 190, centred on the 800 x 600 screen.
TEST_F(CQuellvaneSkin_Controls_Test, A_Message_Box_Is_A_Navy_Panel_In_The_Ornamented_Border_With_Gold_Lines) {
  // Make would give the box a rectangle of the test's choosing; here it must place itself, at (800
  // - 400) / 2 = 200 and (600 - 190) / 2 = 205.
  CPwMessageBox *const box = new CPwMessageBox;
  made.push_back(box);
  application->AddChild(box);
  box->SetSkin(&skin, true);
  box->SetText(L"Ab");
  box->SetType(1);
  box->Show(true);
  Run([&](Draw_context &c) { box->Draw(c); });
  ASSERT_FALSE(Fills().empty());
  EXPECT_EQ((std::vector<float>{200, 205, 600, 395}), Rect_Of(Fills()[0]));
  EXPECT_EQ(0xFF00002Eu, Fills()[0].argb);
  EXPECT_TRUE(Has_Line(Skin::GOLD, 200, 205, 600, 205));
  // The ornament's glint starts 3 pixels out from the corner both ways: 200 - 3 = 197 and 205 - 3
  // = 202.
  EXPECT_TRUE(Has_Line(Skin::GLINT, 197, 202, 198, 202));
  EXPECT_EQ(2u, Glyphs_Of(Skin::GOLD_TEXT).size());
}

}  // namespace

}  // namespace cquellvaneskin_controls_test
