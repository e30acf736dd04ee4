#pragma once

#include "PelmWindows/CPwPopupMenuSelectableItem.h"

#include <cstdint>
#include <string>

class CPwCommand;

// A popup menu entry that runs its command when clicked, then gives the
// keyboard focus to the application and hides its menu. Drawn by the
// current skin, whatever skin the entry was given.
class CPwPopupMenuItemCommand : public CPwPopupMenuSelectableItem {
 public:
  // The type code of command entries.
  static constexpr int32_t TYPE_CODE = 0x7000;

  CPwPopupMenuItemCommand();

  void Draw(Draw_context &context) override;
  void OnLButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;

  void SetText(const std::wstring &newText) { text = newText; }
  const std::wstring &GetText() const { return text; }
  // Borrowed: the command belongs to whoever made it and must outlive the
  // entry. Null: a click only closes the menu.
  void SetCommand(CPwCommand *newCommand) { command = newCommand; }
  CPwCommand *GetCommand() const { return command; }

 protected:
  ~CPwPopupMenuItemCommand() override = default;

 private:
  std::wstring text;
  CPwCommand *command = nullptr;
};
