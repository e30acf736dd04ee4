#pragma once

#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwCommandHandler.h"
#include "PelmWindows/CPwListBox.h"
#include "PelmWindows/CPwWidget.h"
#include "PelmWindows/TPwCommand.h"

#include <cstdint>
#include <optional>
#include <string>

class CPwEditBox;

// A one-line choice: a read-only text box showing the chosen entry and a
// square arrow button at its right end. The button drops a list of the
// entries just below the control; choosing a row, or clicking elsewhere,
// closes it. The open list is a child of the application, so it is drawn
// above every other widget. Reports 2002 with itself as sender whenever a
// row is chosen (several times for one choice: owners read the selected
// text and data each time).
class CPwDropDownList : public CPwWidget, public CPwCommandHandler {
 public:
  static constexpr uint32_t ID_LOW = 0x25DA4409;
  static constexpr uint32_t ID_HIGH = 0xA4B56AFF;

  static constexpr int32_t DEFAULT_DROP_HEIGHT = 80;
  static constexpr int32_t LIST_ID = 1234;
  static constexpr uint32_t LIST_SELECTION_COLOUR = 0xFF0000B4;
  static constexpr uint32_t ARROW_COLOUR = 0xFFB3A75B;

  // The dropped list: closes on a click and when the focus leaves it.
  class CDropDownList : public CPwListBox {
   public:
    explicit CDropDownList(CPwDropDownList *owner) : owner(owner) {}

    void OnLButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;
    void OnKillFocus(CPwWidget *next) override;

    CPwDropDownList *GetOwner() const { return owner; }

   protected:
    ~CDropDownList() override = default;

   private:
    CPwDropDownList *owner;
  };

  // The arrow at the right end; its release drops the list.
  class CDropDownButton : public CPwButton {
   public:
    explicit CDropDownButton(CPwDropDownList *owner) : owner(owner) {}

    void Draw(Draw_context &context) override;
    void OnLButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;

   protected:
    ~CDropDownButton() override = default;

   private:
    CPwDropDownList *owner;
  };

  CPwDropDownList();

  bool IsKindOf(uint32_t idLow, uint32_t idHigh) const override;
  // Parts destroyed from outside are forgotten.
  int32_t OnNotify(CPwWidgetObserver *sender, int32_t event) override;
  void SetFont(const std::string &fontName, bool recursive) override;
  void SetColour(uint32_t argb, bool recursive) override;
  void SetSkin(CPwSkin *skin, bool recursive) override;
  void Draw(Draw_context &context) override;
  void Layout() override;
  // Destroys the text box, the button and the list.
  void OnDestroy() override;

  // A row whose first cell is the text; the data is the owner's.
  void AddItem(const std::wstring &text, void *userData);
  // The selection is forgotten with the rows.
  void DeleteAllItems();
  // Chooses the row; an index the list does not have changes nothing.
  void SetSelection(int32_t index);

  // The first cell of the chosen row, kept as a copy so that it stays
  // valid whatever happens to the rows; null while nothing is chosen.
  const std::wstring *GetSelectedText() const { return selectedText ? &*selectedText : nullptr; }
  void *GetSelectedData() const { return selectedData; }
  int32_t GetDropHeight() const { return dropHeight; }
  void SetDropHeight(int32_t pixels) { dropHeight = pixels; }

  CDropDownList *GetList() const { return list; }
  CDropDownButton *GetButton() const { return button; }
  CPwEditBox *GetTextBox() const { return textBox; }

 protected:
  ~CPwDropDownList() override;

 private:
  int32_t On_List_Selection(CPwWidget *sender);
  // Drops the list below the control and gives it the focus.
  void Open_List();
  // Hides the list and chooses its selected row, if any.
  void Close_List();
  void Choose(int32_t row);

  TPwCommand<CPwDropDownList> listCommand;
  CDropDownList *list;
  CDropDownButton *button;
  CPwEditBox *textBox;
  int32_t dropHeight = DEFAULT_DROP_HEIGHT;
  std::optional<std::wstring> selectedText;
  void *selectedData = nullptr;
};
