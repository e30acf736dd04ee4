/*
 * Draws one control at a time with the default skin and checks the fills, lines, glyphs and image
 * quads that reach the recording driver. A test builds a widget, puts it in a state through its
 * own handlers or setters, calls the skin's draw method inside Run and then reads the recording,
 * which covers that Run alone. Colours are compared with the skin's constants, so the tests pin
 * down which colour goes where and not its value. Text positions rest on the test font, whose
 * glyphs are 10 pixels wide and 8 high.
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
#include "PelmWindows/CPwSkinWindows.h"
#include "PelmWindows/CPwSlider.h"
#include "PelmWindows/CPwSliderMarker.h"
#include "platform/Tick_Count.h"

#include <cmath>
#include <string>
#include <tuple>

namespace cpwskinwindows_controls_test {

namespace {

using Skin = CPwSkinWindows;

class CPwSkinWindows_Controls_Test : public Skin_Test {
 protected:
  // Both overloads give left, top, right, bottom in the same order, so a widget can be compared
  // directly with the fill drawn for it, and a failure prints all four numbers.
  static std::vector<float> Rect_Of(const CPwWidget &widget) {
    float l = 0, t = 0, r = 0, b = 0;
    widget.GetScreenRect(l, t, r, b);
    return {l, t, r, b};
  }
  static std::vector<float> Rect_Of(const Recorded_Fill &fill) { return {fill.l, fill.t, fill.r, fill.b}; }

  CPwSkinWindows skin;
};

// Shared by the tests through a plain function; the flashing test sets it before each draw.
uint32_t fakeNow = 0;
uint32_t Fake_Now() { return fakeNow; }

// A button with all four images, each telling which was drawn.
class CPwSkinWindows_Button_Test : public CPwSkinWindows_Controls_Test {
 protected:
  void SetUp() override {
    CPwSkinWindows_Controls_Test::SetUp();
    // The names have to be known to the renderer before SetImages is given them. The four images
    // have the same size and are told apart by address alone.
    renderer.sprites = {{"n", &normal.sprite}, {"p", &pressed.sprite}, {"h", &hover.sprite}, {"d", &disabled.sprite}};
    button = Make<CPwButton>(100, 100, 200, 140);
    ASSERT_FALSE(button->SetImages("n", "p", "h", "d"));
  }
  // Takes Fake_Now out again, since the flashing test installs it and the tick source outlives the
  // fixture.
  void TearDown() override {
    platform::Set_Tick_Source(nullptr);
    CPwSkinWindows_Controls_Test::TearDown();
  }
  // Draws the button and returns the one image that appeared. The result is null when no image or
  // more than one quad was drawn, so a state that painted two images over each other would fail as
  // well.
  const Test_Image *Drawn() {
    Run([&](Draw_context &c) { skin.DrawButton(c, *button, false); });
    for (const Test_Image *image : {&normal, &pressed, &hover, &disabled}) {
      if (Image_Quads(*image) == 1 && driver->quads.size() == 1) {
        return image;
      }
    }
    return nullptr;
  }

  Test_Image normal{8, 8}, pressed{8, 8}, hover{8, 8}, disabled{8, 8};
  CPwButton *button = nullptr;
};

// The states pile up: the button is still hovered when it is pressed, and still hovered and
// pressed when it is disabled. Each step therefore also proves that the new state wins over the
// earlier ones.
TEST_F(CPwSkinWindows_Button_Test, A_Button_Shows_The_Image_Of_Its_State_Disabled_First) {
  EXPECT_EQ(&normal, Drawn());
  button->OnMouseEnter(150, 120);
  EXPECT_EQ(&hover, Drawn());
  button->OnLButtonDown(150, 120, CPwWidget::KEY_FLAG_LEFT);
  EXPECT_EQ(&pressed, Drawn());
  button->Enable(false);
  EXPECT_EQ(&disabled, Drawn());
  ASSERT_EQ(1u, driver->quads.size());
  // The 8 x 8 image is stretched over the whole 100 x 40 button.
  EXPECT_EQ((std::vector<float>{100, 100, 200, 140}),
            (std::vector<float>{driver->quads[0].area.x0, driver->quads[0].area.y0, driver->quads[0].area.x1,
                                driver->quads[0].area.y1}));
}

TEST_F(CPwSkinWindows_Button_Test, A_Flashing_Button_Alternates_Hover_And_Normal_Every_450_Ms) {
  platform::Set_Tick_Source(Fake_Now);
  // The time divided by 450 picks the image: an even result shows normal, an odd one hover. 449
  // gives 0, 450 and 899 give 1, 900 gives 2 and 1350 gives 3. The last row repeats 1350 with
  // flashing off, where normal is shown although the phase is odd.
  for (const auto &[now, flashing, image] :
       {std::tuple<uint32_t, bool, const Test_Image *>{0, true, &normal}, {449, true, &normal}, {450, true, &hover},
        {899, true, &hover}, {900, true, &normal}, {1350, true, &hover}, {1350, false, &normal}}) {
    fakeNow = now;
    button->SetFlashing(flashing);
    EXPECT_EQ(image, Drawn()) << now;
  }
}

TEST_F(CPwSkinWindows_Controls_Test, A_Button_Without_Images_Is_A_Grey_Face_With_A_Centred_White_Caption) {
  CPwButton *const button = Make<CPwButton>(100, 100, 200, 140);
  button->SetText(L"Ask");
  // The unpressed pass has to come first, because the press is not undone and the button stays
  // down for the rest of the test.
  for (const bool pressed : {false, true}) {
    if (pressed) {
      button->OnLButtonDown(150, 120, CPwWidget::KEY_FLAG_LEFT);
    }
    Run([&](Draw_context &c) { skin.DrawButton(c, *button, false); });
    ASSERT_EQ(1u, Fills().size());
    EXPECT_EQ(pressed ? Skin::PRESSED_FACE : Skin::BUTTON_FACE, Fills()[0].argb);
    EXPECT_EQ(4u, Lines_Of(Skin::BORDER_GREY).size());
    const std::vector<Recorded_Fill> caption = Glyphs_Of(Skin::TEXT);
    ASSERT_EQ(3u, caption.size());
    // The caption is 30 x 8 pixels: 100 + (100 - 30) / 2 = 135 and 100 + (40 - 8) / 2 = 116. The
    // same numbers hold in both passes, so a press changes the face but does not shift the text.
    EXPECT_EQ(135.0f, caption[0].l);
    EXPECT_EQ(116.0f, caption[0].t);
  }
  // A window's close button is outlined once more in the shared black.
  Run([&](Draw_context &c) { skin.DrawButton(c, *button, true); });
  EXPECT_EQ(4u, Lines_Of(Skin::CLOSE_OUTLINE).size());
  EXPECT_TRUE(Has_Line(Skin::CLOSE_OUTLINE, 100, 100, 200, 100));
}

TEST_F(CPwSkinWindows_Controls_Test, A_Pressed_Push_Button_Carries_A_Check_Mark_And_A_Radio_Button_Its_Label) {
  // A square of 100 pixels lets the check mark's corners be read as percentages: the first line
  // runs from 10%, 60% to 30%, 80% of the button.
  CPwPushButton *const push = Make<CPwPushButton>(100, 100, 200, 200);
  Run([&](Draw_context &c) { skin.DrawPushButton(c, *push); });
  EXPECT_TRUE(Lines_Of(Skin::GLYPH).empty());
  push->SetPressed(true);
  Run([&](Draw_context &c) { skin.DrawPushButton(c, *push); });
  EXPECT_TRUE(Has_Line(Skin::GLYPH, 110, 160, 130, 180));
  EXPECT_EQ(2u, Lines_Of(Skin::GLYPH).size());

  CPwRadioButton *const radio = Make<CPwRadioButton>(100, 300, 300, 320);
  radio->SetText(L"Ab");
  radio->SetChecked(true);
  Run([&](Draw_context &c) { skin.DrawRadioButton(c, *radio); });
  EXPECT_EQ(2u, Glyphs_Of(0xFFFFFFFF).size());
  ASSERT_EQ(1u, Fills().size());
  // The single fill covers the inner button, not the radio button's whole rectangle, which also
  // holds the label.
  EXPECT_EQ(Rect_Of(radio->GetInnerButton()), Rect_Of(Fills()[0]));
  EXPECT_EQ(2u, Lines_Of(Skin::GLYPH).size());
}

TEST_F(CPwSkinWindows_Controls_Test, A_Label_Is_Printed_In_Its_Own_Colour_Where_Its_Alignments_Say) {
  CPwLabel *const label = Make<CPwLabel>(100, 100, 300, 140);
  label->text = L"Ab";
  label->SetColour(0xFF123456, false);
  struct Case {
    int32_t horizontal, vertical;
    float x, y;
  };
  // The label is 200 x 40 pixels and the text 20 x 8. Alignment 1 centres it: 100 + 180 / 2 = 190
  // and 100 + 32 / 2 = 116. Alignment 2 sets it against the far edges: 300 - 20 = 280 and 140 - 8
  // = 132. With 3, which is none of the known values, the text lands at the screen's origin and
  // not at the label's.
  for (const Case c : {Case{0, 0, 100, 100}, Case{1, 1, 190, 116}, Case{2, 2, 280, 132}, Case{3, 3, 0, 0}}) {
    label->horizontalAlignment = c.horizontal;
    label->verticalAlignment = c.vertical;
    Run([&](Draw_context &context) { skin.DrawLabel(context, *label); });
    const std::vector<Recorded_Fill> glyphs = Glyphs_Of(0xFF123456);
    ASSERT_EQ(2u, glyphs.size()) << c.horizontal;
    EXPECT_EQ(c.x, glyphs[0].l) << c.horizontal;
    EXPECT_EQ(c.y, glyphs[0].t) << c.horizontal;
  }
}

TEST_F(CPwSkinWindows_Controls_Test, Lists_Are_Black_With_Grey_Headers_And_Scroll_Bars_Grey_With_Dark_Arrows) {
  CPwListBox *const list = Make<CPwListBox>(100, 100, 300, 300);
  list->AddColumn(L"Ab", 1.0f);
  list->ShowHeaders(true);
  Run([&](Draw_context &c) { skin.DrawListBox(c, *list->GetBackground()); });
  ASSERT_EQ(1u, Fills().size());
  EXPECT_EQ(Rect_Of(*list->GetBackground()), Rect_Of(Fills()[0]));
  EXPECT_EQ(Skin::LIST_FACE, Fills()[0].argb);
  CPwListColumn &column = *list->GetColumns()[0];
  Run([&](Draw_context &c) { skin.DrawListColumn(c, column); });
  ASSERT_EQ(1u, Fills().size());
  EXPECT_EQ(Skin::BUTTON_FACE, Fills()[0].argb);
  ASSERT_EQ(2u, Glyphs_Of(Skin::TEXT).size());
  // The header text starts 4 pixels inside the column and is cut to a whole pixel.
  EXPECT_EQ(std::trunc(Rect_Of(column)[0] + 4), Glyphs_Of(Skin::TEXT)[0].l);

  CPwScrollBar *const bar = Make<CPwScrollBar>(100, 400, 300, 420);
  Run([&](Draw_context &c) {
    skin.DrawScrollBarBackground(c, *bar->GetTrack());
    skin.DrawScrollBarMarker(c, *bar->GetThumb());
  });
  ASSERT_EQ(2u, Fills().size());
  EXPECT_EQ(Skin::EDIT_FACE, Fills()[0].argb);
  EXPECT_EQ(Skin::BUTTON_FACE, Fills()[1].argb);
  EXPECT_EQ(Rect_Of(*bar->GetThumb()), Rect_Of(Fills()[1]));
  // Left and right are equal, so the thumb has no width, as when there is nothing to scroll. It
  // must then leave no face and no outline behind.
  bar->GetThumb()->SetRectValues(0.5f, 0.0f, 0.5f, 1.0f);
  Run([&](Draw_context &c) { skin.DrawScrollBarMarker(c, *bar->GetThumb()); });
  EXPECT_TRUE(driver->triangles.empty());
  EXPECT_TRUE(driver->lines.empty());

  CPwScrollBarButton &forward = *bar->GetForwardButton();
  const std::vector<float> r = Rect_Of(forward);
  const float w = r[2] - r[0];
  const float h = r[3] - r[1];
  Run([&](Draw_context &c) { skin.DrawScrollRightButton(c, forward); });
  // Triangles 0 and 1 are the two halves of the face, so the arrow is number 2.
  ASSERT_EQ(3u, driver->triangles.size());
  EXPECT_EQ(Skin::BUTTON_FACE, Fills()[0].argb);
  const auto &arrow = driver->triangles[2];
  EXPECT_EQ(Skin::GLYPH, arrow.colourA.argb);
  // The arrow's points lie at 30% and 70% of the button, with the tip at half its height. For a
  // button over (280, 400)-(300, 420) that is (286, 406), (294, 410) and (286, 414).
  EXPECT_EQ((std::vector<float>{r[0] + 0.3f * w, r[1] + 0.3f * h, r[0] + 0.7f * w, r[1] + 0.5f * h, r[0] + 0.3f * w,
                                r[1] + 0.7f * h}),
            (std::vector<float>{arrow.a.x, arrow.a.y, arrow.b.x, arrow.b.y, arrow.c.x, arrow.c.y}));
}

TEST_F(CPwSkinWindows_Controls_Test, A_Bitmap_Is_Its_Image_Stretched_Or_Nothing) {
  Test_Image picture(10, 10);
  renderer.sprites["pic.tga"] = &picture.sprite;
  CPwBitmap *const bitmap = Make<CPwBitmap>(100, 100, 200, 150);
  // Without an image the bitmap draws no quad at all.
  Run([&](Draw_context &c) { skin.DrawBitmap(c, *bitmap); });
  EXPECT_TRUE(driver->quads.empty());
  bitmap->SetImage("pic.tga");
  Run([&](Draw_context &c) { skin.DrawBitmap(c, *bitmap); });
  EXPECT_EQ(1u, Image_Quads(picture));
  EXPECT_TRUE(driver->lines.empty());
}

TEST_F(CPwSkinWindows_Controls_Test, A_Message_Box_Is_Drawn_As_A_Window) {
  // The box is given no rectangle, so it is built by hand instead of with Make, and has to be
  // entered in the fixture's list itself.
  CPwMessageBox *const box = new CPwMessageBox;
  made.push_back(box);
  application->AddChild(box);
  box->SetText(L"Ab");
  box->SetType(1);
  box->Show(true);
  Run([&](Draw_context &c) { skin.DrawMessageBox(c, *box); });
  ASSERT_EQ(2u, Fills().size());
  // The box is 400 x 190 pixels and centred on the 800 x 600 screen: (800 - 400) / 2 = 200 and
  // (600 - 190) / 2 = 205.
  EXPECT_TRUE(Near({200, 205, 600, 395}, Rect_Of(Fills()[0])));
  EXPECT_EQ(Skin::FACE, Fills()[0].argb);
  // The second fill is the title bar, in the inactive colour because the box was never activated.
  EXPECT_EQ(Skin::INACTIVE_TITLE_LEFT, Fills()[1].argb);
}

TEST_F(CPwSkinWindows_Controls_Test, Sliders_Have_No_Look) {
  CPwSlider *const slider = Make<CPwSlider>(100, 100, 200, 130);
  Run([&](Draw_context &c) {
    skin.DrawSlider(c, *slider);
    skin.DrawSliderMarker(c, *slider->GetThumb());
  });
  EXPECT_TRUE(driver->triangles.empty());
  EXPECT_TRUE(driver->lines.empty());
  EXPECT_TRUE(driver->quads.empty());
}

TEST_F(CPwSkinWindows_Controls_Test, An_Edit_Box_Is_Edit_Face_With_White_Text_And_The_Caret_When_Focused) {
  CPwEditBox *const box = Make<CPwEditBox>(100, 100, 200, 120);
  box->SetText(L"Abc");
  Run([&](Draw_context &c) { skin.DrawEditBox(c, *box); });
  ASSERT_EQ(1u, Fills().size());
  // The colour is converted to float on both sides so that it fits in the same vector as the
  // rectangle.
  EXPECT_EQ((std::vector<float>{100, 100, 200, 120, static_cast<float>(Skin::EDIT_FACE)}),
            (std::vector<float>{Fills()[0].l, Fills()[0].t, Fills()[0].r, Fills()[0].b,
                                static_cast<float>(Fills()[0].argb)}));
  EXPECT_TRUE(Has_Line(Skin::BORDER_GREY, 100, 100, 200, 100));
  const std::vector<Recorded_Fill> glyphs = Glyphs_Of(Skin::TEXT);
  ASSERT_EQ(3u, glyphs.size());
  EXPECT_EQ(104.0f, glyphs[0].l);
  EXPECT_EQ(102.0f, glyphs[0].t);

  // The caret after "A": 104 + 30 - 20, from 2 below the top to the bottom.
  application->SetFocus(box);
  // The caret's x is found from the whole text's width less that of the part after it, "bc". It
  // appears as a second fill, 2 pixels wide.
  box->SetCaretPos(1);
  application->GetCaret()->SetHeld(true);
  Run([&](Draw_context &c) { skin.DrawEditBox(c, *box); });
  ASSERT_EQ(2u, Fills().size());
  EXPECT_EQ((std::vector<float>{114, 102, 116, 120}),
            (std::vector<float>{Fills()[1].l, Fills()[1].t, Fills()[1].r, Fills()[1].b}));
  // The caret belongs to the application and not to the box, so the hold is released here.
  application->GetCaret()->SetHeld(false);
}

TEST_F(CPwSkinWindows_Controls_Test, An_Edit_Box_With_A_Background_Shows_The_Image_Instead_Of_The_Face) {
  Test_Image picture(10, 10);
  renderer.sprites["edit.tga"] = &picture.sprite;
  CPwEditBox *const box = Make<CPwEditBox>(100, 100, 200, 120);
  ASSERT_FALSE(box->SetBackground("edit.tga"));
  Run([&](Draw_context &c) { skin.DrawEditBox(c, *box); });
  // The text is left empty, so the image is the only thing to look for; no face may be filled
  // under it.
  EXPECT_TRUE(Fills().empty());
  EXPECT_EQ(1u, Image_Quads(picture));
}

}  // namespace

}  // namespace cpwskinwindows_controls_test
