// The game skin's controls: buttons, lists, scroll bars, radio buttons,
// sliders, bitmaps and message boxes.

#include "PelmWindows/CQuellvaneSkin.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwSlider.h"
#include "PelmWindows/CPwSliderMarker.h"
#include "v/Structures/Draw_context.h"

namespace {

// Arrow triangles as fractions of the button's width and height.
constexpr float LEFT_ARROW[6] = {0.7f, 0.3f, 0.7f, 0.7f, 0.3f, 0.5f};
constexpr float RIGHT_ARROW[6] = {0.3f, 0.3f, 0.7f, 0.5f, 0.3f, 0.7f};
constexpr float UP_ARROW[6] = {0.5f, 0.3f, 0.7f, 0.7f, 0.3f, 0.7f};
constexpr float DOWN_ARROW[6] = {0.3f, 0.3f, 0.7f, 0.3f, 0.5f, 0.7f};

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
  const Pixels face =
      Truncated(middle - SLIDER_THUMB_HALF_WIDTH, rect.t, middle + SLIDER_THUMB_HALF_WIDTH, rect.b);
  Fill(context, face, GOLD);
  Raised_Bevel(context, face);
}
