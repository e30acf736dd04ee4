#pragma once

#include "PelmWindows/CPwWidget.h"

#include <cstdint>
#include <string>
#include <vector>

class CPwCommand;
class CPwPopupMenuItemCommand;
class CPwPopupMenuItemSeparator;

// A menu of command entries and separators stacked from its top, each
// inset from the menu's sides by the current skin's item inset. Open shows
// it as the application's open popup, which a left click outside it closes;
// clicking an entry runs the entry's command and closes it too.
class PopupMenu : public CPwWidget {
 public:
  // Heights of the stacked entries, in pixels.
  static constexpr int32_t ITEM_HEIGHT = 20;
  static constexpr int32_t SEPARATOR_HEIGHT = 3;
  // Room above the first entry and below the last one, in pixels.
  static constexpr int32_t PADDING = 2;

  PopupMenu();

  // Entries destroyed from outside are forgotten.
  int32_t OnNotify(CPwWidgetObserver *sender, int32_t event) override;
  // The popup frame (by this menu's skin, else the current one).
  void Draw(Draw_context &context) override;
  // Destroys the entries.
  void OnDestroy() override;

  // The command is borrowed and may be null. Returns the new entry, which
  // the menu owns.
  CPwPopupMenuItemCommand *AddCommandItem(int32_t id, const std::wstring &text, CPwCommand *command);
  CPwPopupMenuItemSeparator *AddSeparator();
  // The first entry with the id (separators have id 0); nothing without one.
  void RemoveItem(int32_t id);

  // Places the menu's top-left corner at the pixel, sized to its entries,
  // shows it above its siblings and makes it the application's open popup.
  void Open(int32_t x, int32_t y, int32_t width);

  const std::vector<CPwWidget *> &GetItems() const { return items; }
  // Pixels from the first entry's top to the last entry's bottom.
  int32_t Content_Height() const;

 protected:
  ~PopupMenu() override = default;

 private:
  void Add_Item(CPwWidget *item);
  void Place_Items();

  std::vector<CPwWidget *> items;
};
