#pragma once

#include "PelmWindows/CPwWidget.h"

#include <string>

class CPwListBox;

// The area of a list box in which rows are drawn. It passes the mouse on to
// its list, never takes the focus, and shows the hovered row's text as its
// tooltip (following the cursor) when the list asks for row tooltips.
class CPwListBackground : public CPwWidget {
 public:
  // The list (borrowed) owns the background.
  explicit CPwListBackground(CPwListBox &list);

  const std::wstring *GetTooltipText() const override;
  bool TooltipFollowsCursor() const override;
  void OnMouseMove(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnMouseLeave(int32_t x, int32_t y) override;
  void OnLButtonDown(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnLButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnMouseWheel(int32_t delta) override;

  bool IsPressed() const { return pressed; }

 protected:
  ~CPwListBackground() override = default;

 private:
  CPwListBox &list;
  bool pressed = false;
};
