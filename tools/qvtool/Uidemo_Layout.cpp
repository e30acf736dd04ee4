/*
 * Positions demo widgets from plain pixel coordinates on the screen. Controls get offsets from
 * their parent, while top-level windows get fractions of the screen's size.
 */
#include "tools/qvtool/Uidemo_Layout.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwWindow.h"

// Without a parent the origin stays 0,0 and the coordinates pass unchanged. In a parent at 40,40,
// a left of 60 becomes 20 and a right of 420 becomes 380: right and bottom too are measured from
// the parent's left and top.
void Place(CPwWidget &widget, const int32_t left, const int32_t top, const int32_t right, const int32_t bottom) {
  float parentLeft = 0.0f;
  float parentTop = 0.0f;
  float parentRight = 0.0f;
  float parentBottom = 0.0f;
  if (widget.GetParent() != nullptr) {
    widget.GetParent()->GetScreenRect(parentLeft, parentTop, parentRight, parentBottom);
  }
  const int32_t x = static_cast<int32_t>(parentLeft);
  const int32_t y = static_cast<int32_t>(parentTop);
  widget.SetLeft(left - x, CPwWidget::EDGE_FROM_NEAR);
  widget.SetTop(top - y, CPwWidget::EDGE_FROM_NEAR);
  widget.SetRight(right - x, CPwWidget::EDGE_FROM_NEAR);
  widget.SetBottom(bottom - y, CPwWidget::EDGE_FROM_NEAR);
}

CPwWindow *Open_Window(CPwApplication &application, CPwWindow *const window, const std::wstring &title,
                       const std::string &name, const int32_t left, const int32_t top, const int32_t right,
                       const int32_t bottom) {
  window->SetName(name);
  window->SetTitle(title);
  application.AddChild(window);
  // Floats, as whole-number division would cut the fractions to 0: 40 on a screen 800 wide gives
  // 0.05.
  const float w = static_cast<float>(application.GetScreenWidth());
  const float h = static_cast<float>(application.GetScreenHeight());
  window->SetRectValues(static_cast<float>(left) / w, static_cast<float>(top) / h, static_cast<float>(right) / w,
                        static_cast<float>(bottom) / h);
  window->Show(true);
  return window;
}
