/*
 * Passes the release of the left button over the track, with its pixel position, to the bar's
 * JumpTo.
 */
#include "PelmWindows/CPwScrollBarBackground.h"

#include "PelmWindows/CPwScrollBar.h"

CPwScrollBarBackground::CPwScrollBarBackground(CPwScrollBar &bar) : bar(bar) { SetNoFocus(true); }

void CPwScrollBarBackground::OnLButtonUp(const int32_t x, const int32_t y, uint32_t) { bar.JumpTo(x, y); }
