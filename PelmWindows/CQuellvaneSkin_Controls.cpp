// The game skin's controls: buttons, lists, scroll bars, radio buttons,
// sliders, bitmaps and message boxes.

#include "PelmWindows/CQuellvaneSkin.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwBitmap.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwListBackground.h"
#include "PelmWindows/CPwMessageBox.h"
#include "PelmWindows/CPwPushButton.h"
#include "PelmWindows/CPwRadioButton.h"
#include "PelmWindows/CPwScrollBarBackground.h"
#include "PelmWindows/CPwScrollBarButton.h"
#include "PelmWindows/CPwScrollBarMarker.h"
#include "PelmWindows/CPwSlider.h"
#include "PelmWindows/CPwSliderMarker.h"
#include "v/Structures/Draw_context.h"

namespace {

// Arrow triangles as fractions of the button's width and height.
constexpr float QUELLVANE_LEFT_ARROW[6] = {0.7f, 0.3f, 0.7f, 0.7f, 0.3f, 0.5f};
// Each table holds three x and y pairs; here the tip is the middle one, at 0.7, 0.5. All four
// arrows list their corners clockwise on the screen, and a new one should keep that order.
constexpr float QUELLVANE_RIGHT_ARROW[6] = {0.3f, 0.3f, 0.7f, 0.5f, 0.3f, 0.7f};
constexpr float QUELLVANE_UP_ARROW[6] = {0.5f, 0.3f, 0.7f, 0.7f, 0.3f, 0.7f};
constexpr float QUELLVANE_DOWN_ARROW[6] = {0.3f, 0.3f, 0.7f, 0.3f, 0.5f, 0.7f};

// Pressed and selected states show an orange inset this far inside.
constexpr float INSET = 3.0f;
// Half the width of a slider's thumb, in pixels.
constexpr float SLIDER_THUMB_HALF_WIDTH = 3.0f;
// The slider's wedge stays this far inside the top and bottom.
constexpr float SLIDER_WEDGE_MARGIN = 3.0f;

}  // namespace

void CQuellvaneSkin::DrawSlider(Draw_context &context, CPwSlider &slider) {
  const Pixels rect = Of(slider);
  const Colour panel(PANEL);
  // The wedge rises from nothing at the left to full height at the right. For a slider from 100,
  // 50 to 200, 70 its corners are 100, 67 and 200, 53 and 200, 67. The fill comes first so that
  // the three thick lines stay on top.
  const float low = rect.b - SLIDER_WEDGE_MARGIN;
  const float high = rect.t + SLIDER_WEDGE_MARGIN;
  context.Draw_Triangle({rect.l, low}, {rect.r, high}, {rect.r, low}, panel, panel, panel);
  Thick_Line(context, rect.l, low, rect.r, high);
  Thick_Line(context, rect.r, high, rect.r, low);
  Thick_Line(context, rect.r, low, rect.l, low);
}

void CQuellvaneSkin::DrawSliderMarker(Draw_context &context, CPwSliderMarker &thumb) {
  const Pixels rect = Of(thumb);
  const float middle = (rect.l + rect.r) / 2.0f;
  // The thumb is drawn six pixels wide whatever the widget's width: for 40 to 51 the middle is
  // 45.5, and 42.5 to 48.5 is cut to 42 to 48.
  const Pixels face =
      Truncated(middle - SLIDER_THUMB_HALF_WIDTH, rect.t, middle + SLIDER_THUMB_HALF_WIDTH, rect.b);
  Fill(context, face, GOLD);
  Raised_Bevel(context, face);
}

void CQuellvaneSkin::DrawPushButton(Draw_context &context, CPwPushButton &button) {
  const Pixels rect = Of(button);
  // The face fills the whole rectangle, so the caption has to follow it.
  Push_Face(context, button, true);
  Centred_Caption(context, button, button.GetCaption(), rect, CAPTION);
}

void CQuellvaneSkin::DrawButton(Draw_context &context, CPwButton &button, bool) {
  const Pixels rect = Of(button);
  const bool hovered = Is_Hovered(button);
  Fill(context, rect, hovered ? HOVER_PANEL : PANEL);
  Centred_Caption(context, button, button.GetCaption(), rect, CAPTION);
  // Sunken only while the cursor is over it: a button held down springs back when the cursor
  // leaves. Push_Face, in contrast, looks at the pressed state alone.
  if (hovered && button.IsPressed()) {
    Sunken_Bevel(context, rect);
  } else {
    Raised_Bevel(context, rect);
  }
}

// Neither hovering nor pressing is looked at, so the button always appears raised and dim.
void CQuellvaneSkin::DrawDimButton(Draw_context &context, CPwButton &button, bool) {
  const Pixels rect = Of(button);
  Fill(context, rect, DIM_PANEL);
  Centred_Caption(context, button, button.GetCaption(), rect, DIM_TEXT);
  Raised_Bevel(context, rect);
}

void CQuellvaneSkin::DrawListBox(Draw_context &context, CPwListBackground &background) {
  const Pixels rect = Of(background);
  Fill(context, rect, PANEL);
  DrawBorder2(context, rect.l, rect.t, rect.r, rect.b);
}

void CQuellvaneSkin::DrawScrollBarBackground(Draw_context &context, CPwScrollBarBackground &track) {
  const Pixels rect = Of(track);
  // The two extra pixels let the lines start one above the track and end one below it: a track
  // from 10 to 110 is drawn from 9 to 111.
  const float height = rect.b - rect.t + 2.0f;
  Line(context, rect.l - 1.0f, rect.t - 1.0f, 0.0f, height, LIGHT);
  Line(context, rect.l, rect.t - 1.0f, 0.0f, height, GOLD);
  Line(context, rect.l + 1.0f, rect.t - 1.0f, 0.0f, height, DARK);
}

void CQuellvaneSkin::DrawScrollBarMarker(Draw_context &context, CPwScrollBarMarker &thumb) {
  const Pixels rect = Of(thumb);
  // Written as a negated test, so that an empty or inverted thumb is skipped, and one with a
  // coordinate that is not a number as well.
  if (!(rect.l < rect.r && rect.t < rect.b)) {
    return;
  }
  const Pixels inset = Inset(rect, INSET);
  Fill(context, inset, GOLD);
  Raised_Bevel(context, inset);
}

void CQuellvaneSkin::Arrow_Button(Draw_context &context, CPwScrollBarButton &button,
                                  const float points[6]) const {
  DrawButtonFace(context, button);
  // The arrow's fractions refer to the whole button, not to the inset gold face, and it is drawn
  // second because the face would cover it.
  Arrow(context, Of(button), points);
}

void CQuellvaneSkin::DrawScrollLeftButton(Draw_context &context, CPwScrollBarButton &button) {
  Arrow_Button(context, button, QUELLVANE_LEFT_ARROW);
}

void CQuellvaneSkin::DrawScrollRightButton(Draw_context &context, CPwScrollBarButton &button) {
  Arrow_Button(context, button, QUELLVANE_RIGHT_ARROW);
}

void CQuellvaneSkin::DrawScrollUpButton(Draw_context &context, CPwScrollBarButton &button) {
  Arrow_Button(context, button, QUELLVANE_UP_ARROW);
}

void CQuellvaneSkin::DrawScrollDownButton(Draw_context &context, CPwScrollBarButton &button) {
  Arrow_Button(context, button, QUELLVANE_DOWN_ARROW);
}

void CQuellvaneSkin::Push_Face(Draw_context &context, CPwPushButton &button, const bool pressedHidesHover) {
  const Pixels rect = Of(button);
  Fill(context, rect, Is_Hovered(button) ? HOVER_PANEL : PANEL);
  if (!button.IsPressed()) {
    Raised_Bevel(context, rect);
    return;
  }
  // The opaque panel replaces the hover colour, so only the ring around the orange inset changes.
  // For a button from 100 to 140 the inset runs from 103 to 137 and the ring is the three pixels
  // on each side.
  if (pressedHidesHover) {
    Fill(context, rect, PANEL);
  }
  const Pixels inset = Inset(rect, INSET);
  Fill(context, inset, ORANGE);
  Sunken_Bevel(context, inset);
}

void CQuellvaneSkin::DrawRadioButton(Draw_context &context, CPwRadioButton &button) {
  DrawLabel(context, button.GetLabel());
  // The inner button gets a face but no caption, as the text belongs to the label. With false, its
  // ring keeps the hover colour while it is pressed.
  Push_Face(context, button.GetInnerButton(), false);
}

void CQuellvaneSkin::DrawButtonFace(Draw_context &context, CPwWidget &widget) const {
  const Pixels rect = Of(widget);
  const float height = rect.b - rect.t;
  // The same three columns as in DrawScrollBarBackground, so the bar's left line carries on beside
  // the arrow buttons.
  Line(context, rect.l - 1.0f, rect.t, 0.0f, height, LIGHT);
  Line(context, rect.l, rect.t, 0.0f, height, GOLD);
  Line(context, rect.l + 1.0f, rect.t, 0.0f, height, DARK);
  const Pixels face = Inset(rect, INSET);
  Fill(context, face, GOLD);
  // Any widget may be passed; one that is not a button has no pressed state and gets the raised
  // face.
  const CPwButton *const button = dynamic_cast<const CPwButton *>(&widget);
  if (button != nullptr && button->IsPressed()) {
    Sunken_Bevel(context, face);
  } else {
    Raised_Bevel(context, face);
  }
}

void CQuellvaneSkin::DrawBitmap(Draw_context &context, CPwBitmap &bitmap) {
  const Pixels rect = Of(bitmap);
  DrawBorder2(context, rect.l, rect.t, rect.r, rect.b);
  // The image follows the border and can cover the border lines inside the rectangle; the ones a
  // pixel outside remain.
  CPwApplication::PwDrawTexture(rect.l, rect.t, rect.r, rect.b, bitmap.GetImage(), context);
}

void CQuellvaneSkin::DrawMessageBox(Draw_context &context, CPwMessageBox &box) {
  const Pixels rect = Of(box);
  FillRectB(context, rect.l, rect.t, rect.r, rect.b);
  DrawBorder(context, rect.l, rect.t, rect.r, rect.b);
  // No text is printed here. The colour stays set in the context for text drawn afterwards without
  // a colour of its own.
  context.Set_Text_Colour(Colour(GOLD_TEXT));
}
