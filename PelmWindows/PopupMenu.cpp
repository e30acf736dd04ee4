/*
 * Builds a vertical menu out of child widgets and keeps its own ordered list of them. Each added
 * entry becomes a child, is observed and goes to the end of the list, whose order gives the
 * stacking from top to bottom. Destruction notices come back through OnNotify, so the list drops
 * entries that die elsewhere. Opening converts a screen position to the parent's coordinates and
 * sizes the frame from the listed entries.
 */
#include "PelmWindows/PopupMenu.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwPopupMenuItemCommand.h"
#include "PelmWindows/CPwPopupMenuItemSeparator.h"
#include "PelmWindows/CPwSkin.h"
#include "PelmWindows/CPwSkinManager.h"

#include <algorithm>

PopupMenu::PopupMenu() { SetName("Popup menu"); }

int32_t PopupMenu::OnNotify(CPwWidgetObserver *const sender, const int32_t event) {
  if (event == EVENT_DESTROYED) {
    // Compares addresses only; nothing is called on the destroyed entry.
    std::erase_if(items, [sender](const CPwWidget *item) { return item == sender; });
  }
  return CPwWidget::OnNotify(sender, event);
}

void PopupMenu::Draw(Draw_context &context) { GetDrawingSkin()->DrawPopupFrame(context, *this); }

void PopupMenu::OnDestroy() {
  // By a copy: each entry's destruction removes it from the list.
  const std::vector<CPwWidget *> owned = items;
  for (CPwWidget *const item : owned) {
    item->Destroy();
  }
  items.clear();
  CPwWidget::OnDestroy();
}

CPwPopupMenuItemCommand *PopupMenu::AddCommandItem(const int32_t id, const std::wstring &text,
                                                   CPwCommand *const command) {
  CPwPopupMenuItemCommand *const item = new CPwPopupMenuItemCommand;
  item->SetName("Menu item");
  item->SetId(id);
  // Set before Add_Item, whose Place_Items reads the type code to pick the entry's height.
  item->SetTypeCode(CPwPopupMenuItemCommand::TYPE_CODE);
  item->SetText(text);
  item->SetCommand(command);
  Add_Item(item);
  return item;
}

CPwPopupMenuItemSeparator *PopupMenu::AddSeparator() {
  CPwPopupMenuItemSeparator *const item = new CPwPopupMenuItemSeparator;
  item->SetName("Menu separator");
  item->SetTypeCode(CPwPopupMenuItemSeparator::TYPE_CODE);
  Add_Item(item);
  return item;
}

void PopupMenu::Add_Item(CPwWidget *const item) {
  item->Show(true);
  item->Enable(true);
  const int32_t inset = CPwSkinManager::Instance().GetCurrentSkin()->GetItemInset();
  item->SetLeft(inset, EDGE_FROM_NEAR);
  item->SetRight(inset, EDGE_FROM_FAR);
  // Observing brings the entry's destruction to OnNotify; without it items would keep a dangling
  // pointer.
  item->Observe(this);
  AddChild(item);
  items.push_back(item);
  Place_Items();
}

void PopupMenu::RemoveItem(const int32_t id) {
  const auto found = std::find_if(items.begin(), items.end(), [id](const CPwWidget *item) { return item->GetId() == id; });
  if (found == items.end()) {
    return;
  }
  CPwWidget *const item = *found;
  // Off the list first, so the notice from Destroy finds nothing left to erase. The pointer was
  // copied out because erasing invalidates found.
  std::erase(items, item);
  item->Destroy();
  Place_Items();
}

int32_t PopupMenu::Content_Height() const {
  int32_t height = 0;
  for (const CPwWidget *const item : items) {
    height += item->GetTypeCode() == CPwPopupMenuItemSeparator::TYPE_CODE ? SEPARATOR_HEIGHT : ITEM_HEIGHT;
  }
  return height;
}

// Two commands around a separator get 2 to 22, 22 to 25 and 25 to 45. The menu's own bottom edge
// is not touched here; Open sets it.
void PopupMenu::Place_Items() {
  int32_t top = PADDING;
  for (CPwWidget *const item : items) {
    const int32_t height =
        item->GetTypeCode() == CPwPopupMenuItemSeparator::TYPE_CODE ? SEPARATOR_HEIGHT : ITEM_HEIGHT;
    // Setting edges lays the entry out again, which does not come back here.
    item->SetTop(top, EDGE_FROM_NEAR);
    item->SetBottom(top + height, EDGE_FROM_NEAR);
    top += height;
  }
}

void PopupMenu::Open(const int32_t x, const int32_t y, const int32_t width) {
  CPwApplication &application = CPwApplication::Instance();
  CPwWidget *const parent = GetParent();
  float parentLeft = 0.0f, parentTop = 0.0f, parentRight = 0.0f, parentBottom = 0.0f;
  if (parent != nullptr) {
    parent->GetScreenRect(parentLeft, parentTop, parentRight, parentBottom);
  }
  // The edges count from the parent, so its screen origin comes off: x 300 in a parent at 120
  // gives left 180. Without a parent the origin stays 0.
  const int32_t left = x - static_cast<int32_t>(parentLeft);
  const int32_t top = y - static_cast<int32_t>(parentTop);
  SetLeft(left, EDGE_FROM_NEAR);
  SetTop(top, EDGE_FROM_NEAR);
  SetRight(left + width, EDGE_FROM_NEAR);
  // Two commands and a separator make this top + 43 + 4.
  SetBottom(top + Content_Height() + 2 * PADDING, EDGE_FROM_NEAR);
  Show(true);
  if (parent != nullptr) {
    parent->BringChildToFront(this);
  }
  application.SetOpenPopup(this);
}
