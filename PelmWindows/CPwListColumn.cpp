/*
 * Sets up a list column's header as a window without a title bar, tracks whether the left button
 * is held on it, and leaves the drawing to its skin.
 */
#include "PelmWindows/CPwListColumn.h"

#include "PelmWindows/CPwSkin.h"
#include "v/Structures/Draw_context.h"

CPwListColumn::CPwListColumn(const std::wstring &title, const float width) : width(width) {
  SetName("List Column Header");
  SetTitle(title);
  SetTitleBar(false);
  SetMovable(false);
}

bool CPwListColumn::Accepts(const int32_t kind) const {
  return kind != KIND_TAKE_FOCUS && kind != KIND_MOUSE_MOVE && kind != KIND_MOUSE_ENTER &&
         kind != KIND_MOUSE_LEAVE;
}

void CPwListColumn::OnLButtonDown(int32_t, int32_t, uint32_t) { leftButtonDown = true; }

void CPwListColumn::OnLButtonUp(int32_t, int32_t, uint32_t) { leftButtonDown = false; }

void CPwListColumn::Draw(Draw_context &context) {
  CPwSkin *const skin = GetDrawingSkin();
  // Without a skin nothing is drawn, and the context's font is left as it was.
  if (skin == nullptr) {
    return;
  }
  context.Set_Font(GetDrawingFont());
  skin->DrawListColumn(context, *this);
}
