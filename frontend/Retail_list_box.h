#pragma once

#include "frontend/Retail_fonts.h"

#include "PelmWindows/CPwListBox.h"

// The list box of the front end: a wide scroll bar against its right edge,
// easy to hit with the game's large cursor.
class Retail_list_box : public CPwListBox, public Retail_fonts {
 public:
  static constexpr int32_t SCROLL_BAR_WIDTH = 30;

  Retail_list_box() = default;

  void OnCreate() override;

 protected:
  ~Retail_list_box() override = default;
};
