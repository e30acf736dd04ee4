#pragma once

#include <cstdint>

class CPwSlider;
class CPwWidget;
class Retail_right_justified_label;

// The rows of the setup windows: a right-aligned caption beside a control,
// placed across the window's centre line and down from its top.
class Setup_Window_Rows {
 public:
  // Shown, in the front-end skin and the row font, with the key's text;
  // the caller places it.
  static Retail_right_justified_label *Make_Label(CPwWidget &window, const char *key);
  // Shown, range 0 to units, in the front-end skin with its parts.
  static CPwSlider *Make_Slider(CPwWidget &window, int32_t units);
  // left and right: pixels from the parent's centre; top and bottom:
  // pixels from its top.
  static void Place(CPwWidget &widget, int32_t left, int32_t top, int32_t right, int32_t bottom);
};
