/*
 * Moves the keyboard focus in a fixed order: the target is resolved and asked first, then the
 * holder, and only then are both told.
 */
#include "PelmWindows/CPwFocus.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwClientWindow.h"

bool CPwFocus::IsKindOf(const uint32_t idLow, const uint32_t idHigh) const {
  return (idLow == ID_LOW && idHigh == ID_HIGH) || (idLow == ROOT_ID_LOW && idHigh == ROOT_ID_HIGH);
}

int32_t CPwFocus::OnNotify(CPwWidgetObserver *const sender, const int32_t event) {
  if (event == EVENT_DESTROYED && sender == focused && focused != nullptr) {
    // Cleared first, so that SetFocus neither asks nor notifies the dying widget and hands on null
    // as the previous one.
    focused = nullptr;
    application.SetFocus(nullptr);
  }
  return 0;
}

void CPwFocus::SetFocus(CPwWidget *widget) {
  CPwWidget *const previous = focused;
  if (widget == nullptr) {
    widget = &application;
  }
  if (widget->GetParent() == nullptr && widget != &application) {
    return;
  }
  if (widget->IsKindOf(CPwClientWindow::ID_LOW, CPwClientWindow::ID_HIGH)) {
    widget = widget->GetParent();
  }
  if (!widget->Accepts(CPwWidget::KIND_TAKE_FOCUS) || widget == focused) {
    return;
  }
  if (focused != nullptr) {
    if (!focused->Accepts(CPwWidget::KIND_LOSE_FOCUS)) {
      return;
    }
    focused->OnKillFocus(widget);
    focused->Unobserve(this);
  }
  widget->Observe(this);
  // Set before OnSetFocus runs, since a widget may pass the focus on from there, as CPwImeListBox
  // does.
  focused = widget;
  widget->OnSetFocus(previous);
}
