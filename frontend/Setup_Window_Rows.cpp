/*
 * Makes the labels and sliders of the setup windows and positions them. Both makers add the new
 * widget to the window at once and return it unplaced, so a caller follows with Place.
 */
#include "frontend/Setup_Window_Rows.h"

#include "frontend/Language_Strings.h"
#include "frontend/Retail_fonts.h"
#include "frontend/Retail_right_justified_label.h"
#include "frontend/Retail_window.h"

#include "PelmWindows/CPwSlider.h"

Retail_right_justified_label *Setup_Window_Rows::Make_Label(CPwWidget &window, const char *const key) {
  Retail_right_justified_label *const label = new Retail_right_justified_label;
  window.AddChild(label);
  label->text = Language_Strings().LookupNarrow(key);
  label->SetFont(Retail_fonts::morpheus_20, false);
  label->SetSkin(Retail_window::Get_Game_Skin(), false);
  label->Show(true);
  return label;
}

CPwSlider *Setup_Window_Rows::Make_Slider(CPwWidget &window, const int32_t units) {
  CPwSlider *const slider = new CPwSlider;
  window.AddChild(slider);
  slider->SetRange(units);
  slider->SetSkin(Retail_window::Get_Game_Skin(), true);
  slider->Show(true);
  return slider;
}

void Setup_Window_Rows::Place(CPwWidget &widget, const int32_t left, const int32_t top, const int32_t right,
                              const int32_t bottom) {
  // Example: left -200, top 40, right -10, bottom 70 gives a widget 190 pixels wide and 30 high,
  // ending 10 pixels left of the centre line.
  widget.SetLeft(left, CPwWidget::EDGE_FROM_CENTRE);
  widget.SetTop(top, CPwWidget::EDGE_FROM_NEAR);
  widget.SetRight(right, CPwWidget::EDGE_FROM_CENTRE);
  widget.SetBottom(bottom, CPwWidget::EDGE_FROM_NEAR);
}
