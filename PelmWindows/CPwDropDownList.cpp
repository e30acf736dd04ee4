/*
 * Joins a disabled edit box, an arrow button and a pop-up list box into one choice control. The
 * button's release opens the list and gives it the focus; a release on the list, or the focus
 * moving outside it, closes it. Closing turns the list's selected row into the stored text and
 * data, the box's text and a report to the owner. The box and the button are children of this
 * control, but the list belongs to the application's tree, so looks, layout and destruction are
 * handed to it explicitly.
 */
#include "PelmWindows/CPwDropDownList.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwEditBox.h"
#include "PelmWindows/CPwSkin.h"
#include "v/Structures/Draw_context.h"

#include <cmath>

CPwDropDownList::CPwDropDownList()
    : listCommand(this, &CPwDropDownList::On_List_Selection, this),
      list(new CDropDownList(this)),
      button(new CDropDownButton(this)),
      textBox(new CPwEditBox) {
  textBox->SetName("Drop down text box");
  textBox->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
  // The box only shows the choice: it never takes typing.
  textBox->Enable(false);
  textBox->Show(true);
  AddChild(textBox);

  button->SetName("Drop down list button");
  button->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
  button->Show(true);
  AddChild(button);

  list->SetId(LIST_ID);
  list->SetName("drop down listbox");
  list->SetSelectionColour(LIST_SELECTION_COLOUR);
  list->AddColumn(L"", 1.0f);
  list->AddCommand(PW_EVENT_SELECTION_CHANGED, &listCommand);
  // The list is not a child of this control, so it is observed explicitly: OnNotify must clear the
  // pointer if the list is destroyed first.
  list->Observe(this);
  // A child of the application, so that the open list lies above every
  // other widget.
  CPwApplication::Instance().AddChild(list);
}

CPwDropDownList::~CPwDropDownList() = default;

bool CPwDropDownList::IsKindOf(const uint32_t idLow, const uint32_t idHigh) const {
  return (idLow == ID_LOW && idHigh == ID_HIGH) || CPwWidget::IsKindOf(idLow, idHigh);
}

int32_t CPwDropDownList::OnNotify(CPwWidgetObserver *const sender, const int32_t event) {
  if (event == EVENT_DESTROYED) {
    if (sender == list) {
      list = nullptr;
    } else if (sender == button) {
      button = nullptr;
    } else if (sender == textBox) {
      textBox = nullptr;
    }
  }
  return CPwWidget::OnNotify(sender, event);
}

void CPwDropDownList::SetFont(const std::string &fontName, const bool recursive) {
  if (list != nullptr) {
    list->SetFont(fontName, recursive);
  }
  CPwWidget::SetFont(fontName, recursive);
}

void CPwDropDownList::SetColour(const uint32_t argb, const bool recursive) {
  if (list != nullptr) {
    list->SetColour(argb, recursive);
  }
  CPwWidget::SetColour(argb, recursive);
}

void CPwDropDownList::SetSkin(CPwSkin *const newSkin, const bool recursive) {
  if (list != nullptr) {
    list->SetSkin(newSkin, recursive);
  }
  if (textBox != nullptr) {
    textBox->SetSkin(newSkin, recursive);
  }
  CPwWidget::SetSkin(newSkin, recursive);
}

void CPwDropDownList::Draw(Draw_context &) {
  // The box and the button are drawn by the tree walk right after this,
  // in the drop-down's look.
  CPwSkin *const drawingSkin = GetDrawingSkin();
  if (textBox != nullptr) {
    textBox->SetSkin(drawingSkin, false);
  }
  if (button != nullptr) {
    button->SetSkin(drawingSkin, false);
  }
}

void CPwDropDownList::Layout() {
  CPwWidget::Layout();
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  GetScreenRect(left, top, right, bottom);
  // The height in pixels also serves as the button's width. In a control 20 pixels high the button
  // begins, and the box ends, 20 pixels from the right end, which makes the button square.
  const int32_t height = static_cast<int32_t>(bottom - top);
  if (button != nullptr) {
    button->SetLeft(height, EDGE_FROM_FAR);
  }
  if (textBox != nullptr) {
    textBox->SetRight(height, EDGE_FROM_FAR);
  }
  if (list != nullptr) {
    list->SetLeft(0, EDGE_FROM_NEAR);
    list->SetTop(0, EDGE_FROM_FAR);
    list->SetRight(0, EDGE_FROM_FAR);
    list->SetBottom(dropHeight, EDGE_FROM_NEAR);
    list->SetScrollBarWidth(height);
  }
  // Run again so that the layout takes in the edges set above; the first run came before the
  // height was measured.
  CPwWidget::Layout();
}

void CPwDropDownList::OnDestroy() {
  if (textBox != nullptr) {
    textBox->Destroy();
  }
  if (button != nullptr) {
    button->Destroy();
  }
  // The list hangs from the application and keeps a plain pointer to this control as its owner, so
  // it must not outlive it.
  if (list != nullptr) {
    list->Destroy();
  }
  CPwWidget::OnDestroy();
}

void CPwDropDownList::AddItem(const std::wstring &text, void *const userData) {
  if (list != nullptr) {
    list->AddRow(text, userData);
  }
}

void CPwDropDownList::DeleteAllItems() {
  selectedText.reset();
  selectedData = nullptr;
  if (list != nullptr) {
    list->DeleteAllRows();
  }
}

void CPwDropDownList::SetSelection(const int32_t index) {
  if (list == nullptr || index < 0 || index >= list->GetRowCount()) {
    return;
  }
  Choose(index);
}

int32_t CPwDropDownList::On_List_Selection(CPwWidget *) {
  // This only passes the list's report on. The stored text and data change in Choose, which
  // reports again.
  Dispatch(PW_EVENT_SELECTION_CHANGED, this);
  return 1;
}

void CPwDropDownList::Choose(const int32_t row) {
  // Callers make sure that the list exists and has this row. A missing cell is stored as empty
  // text, which still counts as a choice, unlike the null of GetSelectedText.
  const std::wstring *const text = list->GetItemText(row, 0);
  selectedText = text != nullptr ? *text : std::wstring();
  selectedData = list->GetItemData(row);
  // The stored text and data are set before this call, so that a report it sets off already finds
  // the new choice.
  list->SetSelection(row);
  if (textBox != nullptr && selectedText) {
    textBox->SetText(*selectedText);
  }
  Dispatch(PW_EVENT_SELECTION_CHANGED, this);
}

void CPwDropDownList::Open_List() {
  if (list == nullptr) {
    return;
  }
  CPwApplication &application = CPwApplication::Instance();
  const CPwRect &own = GetAbsoluteRect();
  const float screenHeight = static_cast<float>(application.GetScreenHeight());
  // The rectangle is in fractions of the screen, so the drop height is converted from pixels: on a
  // screen 800 high, a control ending at 0.5 with a drop height of 80 gets a list ending at 0.5 +
  // 80 / 800 = 0.6.
  list->SetRectValues(own.left, own.bottom, own.right, own.bottom + static_cast<float>(dropHeight) / screenHeight);
  list->Show(true);
  application.BringChildToFront(list);
  // The list needs the focus because losing it is what closes the list when the user clicks
  // elsewhere.
  application.SetFocus(list);
}

void CPwDropDownList::Close_List() {
  if (list == nullptr) {
    return;
  }
  list->Show(false);
  const int32_t row = list->GetSelection();
  // With no row selected the earlier choice stays. A release and a loss of focus both lead here,
  // so one choice may be made and reported more than once.
  if (row >= 0 && row < list->GetRowCount()) {
    Choose(row);
  }
}

void CPwDropDownList::CDropDownList::OnLButtonUp(const int32_t x, const int32_t y, const uint32_t keyFlags) {
  // The list box handles the release first, so that a selection it makes is in place when
  // Close_List reads it.
  CPwListBox::OnLButtonUp(x, y, keyFlags);
  owner->Close_List();
}

void CPwDropDownList::CDropDownList::OnKillFocus(CPwWidget *const next) {
  CPwListBox::OnKillFocus(next);
  // Its own scroll bar or rows taking the focus leave it open.
  if (next != nullptr && IsDescendant(next)) {
    return;
  }
  owner->Close_List();
}

void CPwDropDownList::CDropDownButton::Draw(Draw_context &context) {
  CPwButton::Draw(context);
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  GetScreenRect(left, top, right, bottom);
  const float width = right - left;
  const float height = bottom - top;
  const Colour arrow(ARROW_COLOUR);
  // On a 20 by 20 button at the origin the corners are (6, 6), (14, 6) and (10, 14), an arrow
  // pointing down.
  context.Draw_Triangle({left + 0.3f * width, top + 0.3f * height}, {left + 0.7f * width, top + 0.3f * height},
                        {left + 0.5f * width, top + 0.7f * height}, arrow, arrow, arrow);
}

void CPwDropDownList::CDropDownButton::OnLButtonUp(const int32_t x, const int32_t y, const uint32_t keyFlags) {
  // The list is opened first because the base class reports the click last, and its command may
  // destroy this button.
  owner->Open_List();
  CPwButton::OnLButtonUp(x, y, keyFlags);
}
