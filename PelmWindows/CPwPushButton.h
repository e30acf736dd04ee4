#pragma once

#include "PelmWindows/CPwButton.h"

#include <cstdint>

// A button whose pressed state toggles on each left press and stays
// latched: a check box, or any button that shows an on/off state. Double
// clicks change nothing (the second press of one arrives as a double
// click, not as a press).
class CPwPushButton : public CPwButton {
 public:
  static constexpr uint32_t ID_LOW = 0x1ECA4E7E;
  static constexpr uint32_t ID_HIGH = 0x44A8C833;

  CPwPushButton() = default;

  bool IsKindOf(uint32_t idLow, uint32_t idHigh) const override;
  void Draw(Draw_context &context) override;
  void OnLButtonDown(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnLButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnRButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnMouseLeave(int32_t x, int32_t y) override;

  // Shows a latched state without a click.
  void SetPressed(bool state) { Set_Pressed_Flag(state); }

 protected:
  ~CPwPushButton() override = default;
};
