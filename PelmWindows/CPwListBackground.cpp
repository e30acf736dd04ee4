/*
 * Hands mouse moves, button presses and wheel turns over the rows area to the owning list with
 * their values unchanged, and keeps for itself only whether the left button is down.
 */
#include "PelmWindows/CPwListBackground.h"

#include "PelmWindows/CPwListBox.h"

CPwListBackground::CPwListBackground(CPwListBox &list) : list(list) { SetNoFocus(true); }

const std::wstring *CPwListBackground::GetTooltipText() const {
  return list.HasRowTooltips() ? list.GetTooltipText() : nullptr;
}

bool CPwListBackground::TooltipFollowsCursor() const { return true; }

void CPwListBackground::OnMouseMove(const int32_t x, const int32_t y, uint32_t) { list.TrackHover(x, y); }

// A negative position makes TrackHover drop the hover row and its tooltip text.
void CPwListBackground::OnMouseLeave(int32_t, int32_t) { list.TrackHover(-1, -1); }

void CPwListBackground::OnLButtonDown(const int32_t x, const int32_t y, const uint32_t keyFlags) {
  pressed = true;
  list.OnLButtonDown(x, y, keyFlags);
}

void CPwListBackground::OnLButtonUp(const int32_t x, const int32_t y, const uint32_t keyFlags) {
  pressed = false;
  list.OnLButtonUp(x, y, keyFlags);
}

void CPwListBackground::OnMouseWheel(const int32_t delta) { list.OnMouseWheel(delta); }
