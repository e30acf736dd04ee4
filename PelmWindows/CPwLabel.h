#pragma once

#include "PelmWindows/CPwWidget.h"

#include <cstdint>
#include <string>

// One line of text placed inside the rectangle by its two alignments, in
// the label's colour and font. Owners set the fields directly. A label
// never takes the keyboard focus.
class CPwLabel : public CPwWidget {
 public:
  static constexpr uint32_t ID_LOW = 0xF3354BB0;
  static constexpr uint32_t ID_HIGH = 0xE7F4918E;

  // Horizontal alignments.
  static constexpr int32_t ALIGN_LEFT = 0;
  static constexpr int32_t ALIGN_CENTRE = 1;
  static constexpr int32_t ALIGN_RIGHT = 2;
  // Vertical alignments.
  static constexpr int32_t ALIGN_TOP = 0;
  static constexpr int32_t ALIGN_MIDDLE = 1;
  static constexpr int32_t ALIGN_BOTTOM = 2;

  CPwLabel();

  bool IsKindOf(uint32_t idLow, uint32_t idHigh) const override;
  void Draw(Draw_context &context) override;

  std::wstring text;
  int32_t horizontalAlignment = ALIGN_LEFT;
  int32_t verticalAlignment = ALIGN_MIDDLE;

 protected:
  ~CPwLabel() override = default;
};
