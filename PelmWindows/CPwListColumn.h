#pragma once

#include "PelmWindows/CPwWindow.h"

#include <string>

// A column of a list box and its header: a title and a width as a fraction
// of the list's rows area. Clicking the header does nothing: lists do not
// sort by column.
class CPwListColumn : public CPwWindow {
 public:
  CPwListColumn(const std::wstring &title, float width);

  // Never the focus, the hover or the mouse moves.
  bool Accepts(int32_t kind) const override;
  // No activation and no dragging: only marks the button held.
  void OnLButtonDown(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnLButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;
  void Draw(Draw_context &context) override;

  float GetWidth() const { return width; }
  bool IsLeftButtonDown() const { return leftButtonDown; }

 protected:
  ~CPwListColumn() override = default;

 private:
  float width;
  bool leftButtonDown = false;
};
