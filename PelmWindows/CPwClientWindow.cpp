/*
 * Draws the inside of a window and passes input on to its parent. Mouse and character events and
 * key releases go up to the parent when there is one, with the left button and the mouse's
 * presence noted here first. Key presses are not passed on: Return clicks the default button and
 * other keys do nothing. Drawing runs the skin first and then prints the text items, so the texts
 * lie over the skin's background.
 */
#include "PelmWindows/CPwClientWindow.h"

#include "PelmWindows/CPwSkin.h"
#include "v/Structures/Draw_context.h"

namespace {

constexpr uint32_t VK_RETURN = 13;

}  // namespace

CPwClientWindow::CPwClientWindow() = default;

CPwClientWindow::~CPwClientWindow() = default;

bool CPwClientWindow::IsKindOf(const uint32_t idLow, const uint32_t idHigh) const {
  return (idLow == ID_LOW && idHigh == ID_HIGH) || CPwWidget::IsKindOf(idLow, idHigh);
}

int32_t CPwClientWindow::OnNotify(CPwWidgetObserver *const sender, const int32_t event) {
  // The sender arrives as a plain observer, so its class is checked before the cast to a widget.
  if (event == EVENT_DESTROYED && sender->IsKindOf(CPwWidget::ID_LOW, CPwWidget::ID_HIGH)) {
    CPwWidget *const widget = static_cast<CPwWidget *>(sender);
    // The destroyed widget is taken out of its own parent, which need not be this client area: it
    // may sit deeper in the tree.
    if (CPwWidget *const owner = widget->GetParent()) {
      owner->RemoveChild(widget);
    }
  }
  return CPwWidget::OnNotify(sender, event);
}

bool CPwClientWindow::Accepts(const int32_t kind) const {
  if (kind != KIND_DRAW && GetParent() != nullptr) {
    // The window is asked so that it sees the question; the answer stays no.
    GetParent()->Accepts(kind);
  }
  return false;
}

void CPwClientWindow::OnDestroy() {
  textItems.clear();
  CPwWidget::OnDestroy();
}

void CPwClientWindow::Draw(Draw_context &context) {
  if (CPwSkin *const skin = GetDrawingSkin()) {
    skin->DrawClientWindow(context, *this);
  }
  for (const std::unique_ptr<Text_Item> &item : textItems) {
    if (item->text.empty() || item->widget == nullptr) {
      continue;
    }
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    item->widget->GetScreenRect(left, top, right, bottom);
    context.Set_Font(item->font);
    // The position is a fraction of the widget's size added to its near edge: a widget from 100 to
    // 300 across with x at 0.25 prints at 100 + 200 * 0.25 = 150. The cast drops what is left of a
    // pixel.
    context.Print_Plain_Text(static_cast<int32_t>(left + (right - left) * item->x),
                             static_cast<int32_t>(top + (bottom - top) * item->y), item->text);
  }
}

void CPwClientWindow::AddTextItem(CPwWidget *const widget, const std::wstring &text, Font_reference *const font,
                                  const float x, const float y) {
  textItems.push_back(std::make_unique<Text_Item>(Text_Item{widget, text, font, x, y}));
}

void CPwClientWindow::OnKeyDown(const uint32_t virtualKey, uint32_t) {
  if (virtualKey == VK_RETURN && defaultButton != nullptr) {
    // A release alone is enough, since a CPwButton reports its click on the release without asking
    // for a press, and reports nothing while disabled. The click's command may destroy widgets, so
    // nothing is done after this call.
    defaultButton->OnLButtonUp(0, 0, KEY_FLAG_LEFT);
  }
}

void CPwClientWindow::OnChar(const wchar_t character, const uint32_t repeat) {
  if (GetParent() != nullptr) {
    GetParent()->OnChar(character, repeat);
  }
}

void CPwClientWindow::OnKeyUp(const uint32_t virtualKey) {
  if (GetParent() != nullptr) {
    GetParent()->OnKeyUp(virtualKey);
  }
}

void CPwClientWindow::OnMouseMove(const int32_t x, const int32_t y, const uint32_t keyFlags) {
  if (GetParent() != nullptr) {
    GetParent()->OnMouseMove(x, y, keyFlags);
  }
}

void CPwClientWindow::OnLButtonDown(const int32_t x, const int32_t y, const uint32_t keyFlags) {
  leftButtonDown = true;
  if (GetParent() != nullptr) {
    // The client area is brought forward among the parent's children before the parent handles the
    // press.
    GetParent()->BringChildToFront(this);
    GetParent()->OnLButtonDown(x, y, keyFlags);
  }
}

void CPwClientWindow::OnLButtonUp(const int32_t x, const int32_t y, const uint32_t keyFlags) {
  leftButtonDown = false;
  if (GetParent() != nullptr) {
    GetParent()->OnLButtonUp(x, y, keyFlags);
  }
}

void CPwClientWindow::OnRButtonDown(const int32_t x, const int32_t y, const uint32_t keyFlags) {
  if (GetParent() != nullptr) {
    GetParent()->OnRButtonDown(x, y, keyFlags);
  }
}

void CPwClientWindow::OnRButtonUp(const int32_t x, const int32_t y, const uint32_t keyFlags) {
  if (GetParent() != nullptr) {
    GetParent()->OnRButtonUp(x, y, keyFlags);
  }
}

void CPwClientWindow::OnMouseEnter(const int32_t x, const int32_t y) {
  mouseInside = true;
  if (GetParent() != nullptr) {
    GetParent()->OnMouseEnter(x, y);
  }
}

void CPwClientWindow::OnMouseLeave(const int32_t x, const int32_t y) {
  mouseInside = false;
  if (GetParent() != nullptr) {
    GetParent()->OnMouseLeave(x, y);
  }
}

void CPwClientWindow::OnMouseWheel(const int32_t delta) {
  if (GetParent() != nullptr) {
    GetParent()->OnMouseWheel(delta);
  }
}
