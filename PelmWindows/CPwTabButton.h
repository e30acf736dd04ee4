#pragma once

#include "PelmWindows/CPwButton.h"

#include <cstdint>

// The tab of one page of a tab control: a button whose drawing is the
// control's (the skin draws the whole control, tabs included).
class CPwTabButton : public CPwButton {
 public:
  static constexpr uint32_t ID_LOW = 0x85A84BE5;
  static constexpr uint32_t ID_HIGH = 0x3FDF27B1;

  CPwTabButton() = default;

  bool IsKindOf(uint32_t idLow, uint32_t idHigh) const override;
  void Draw(Draw_context &context) override;

 protected:
  ~CPwTabButton() override = default;
};
