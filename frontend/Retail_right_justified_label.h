#pragma once

#include "frontend/Retail_fonts.h"

#include "PelmWindows/CPwLabel.h"

#include <cstdint>

// The caption of an option row: gold text ending at the label's right edge
// and centred vertically. A text wider than the label runs out to the left.
class Retail_right_justified_label : public CPwLabel, public Retail_fonts {
 public:
  // The caption colour (ARGB).
  static constexpr uint32_t TEXT_COLOUR = 0xFFE5BD01;

  Retail_right_justified_label() = default;

  void Draw(Draw_context &context) override;

 protected:
  ~Retail_right_justified_label() override = default;
};
