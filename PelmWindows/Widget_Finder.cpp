/*
 * Searches the widget tree for a text in two passes per starting widget: Find_In compares names,
 * captions and titles, then Find_Row_In looks at list rows and the lines the readers know. Find
 * runs both passes on each shown modal widget before it tries the whole application. Both recurse
 * through the children from the back of the vector and stop at the first match, which fills the
 * caller's place.
 */
#include "PelmWindows/Widget_Finder.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwEditBox.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwListBox.h"
#include "PelmWindows/CPwMessageBox.h"
#include "PelmWindows/CPwTextBlock.h"
#include "PelmWindows/CPwWindow.h"

#include <cwctype>

namespace {

// Widget names are narrow and plain.
bool Name_Is(const CPwWidget &widget, const std::wstring_view text) {
  const std::string &name = widget.GetName();
  // Widening char by char keeps plain ASCII names intact; an unnamed widget never matches.
  return !name.empty() && Widget_Finder::Same_Text(std::wstring(name.begin(), name.end()), text);
}

bool Matches(const CPwWidget &widget, const std::wstring_view text) {
  if (Name_Is(widget, text)) {
    return true;
  }
  if (const std::wstring *const caption = Widget_Finder::Caption_Of(widget)) {
    if (Widget_Finder::Same_Text(*caption, text)) {
      return true;
    }
  }
  // A box is known by its title as well as its text.
  const auto *const window = dynamic_cast<const CPwWindow *>(&widget);
  return window != nullptr && !window->GetTitle().empty() && Widget_Finder::Same_Text(window->GetTitle(), text);
}

void Take_Rect(const CPwWidget &widget, Widget_Finder::Place &place) {
  widget.GetScreenRect(place.left, place.top, place.right, place.bottom);
}

}  // namespace

// Compares one character at a time with towlower, so "OK" equals "ok", while texts of different
// length never match. Letters beyond ASCII follow the C locale.
bool Widget_Finder::Same_Text(const std::wstring_view a, const std::wstring_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Returns a pointer to the string itself, not a copy, so use it before the widget changes or goes.
// The message box test stands before the window test, so a widget that is both yields its text;
// Matches compares the title separately.
const std::wstring *Widget_Finder::Caption_Of(const CPwWidget &widget) {
  if (const auto *const button = dynamic_cast<const CPwButton *>(&widget)) {
    return &button->GetCaption();
  }
  if (const auto *const box = dynamic_cast<const CPwMessageBox *>(&widget)) {
    return &box->GetText();
  }
  if (const auto *const window = dynamic_cast<const CPwWindow *>(&widget)) {
    return &window->GetTitle();
  }
  if (const auto *const label = dynamic_cast<const CPwLabel *>(&widget)) {
    return &label->text;
  }
  if (const auto *const block = dynamic_cast<const CPwTextBlock *>(&widget)) {
    return &block->GetText();
  }
  // An edit box's text, a composition shown in it included.
  if (const auto *const box = dynamic_cast<const CPwEditBox *>(&widget)) {
    return box->GetText().empty() ? nullptr : &box->GetText();
  }
  // An empty list shows the text that tells why.
  if (const auto *const list = dynamic_cast<const CPwListBox *>(&widget)) {
    // A list with rows has no caption here; Find_Row_In reads its cells.
    return list->GetRowCount() == 0 && !list->GetEmptyText().empty() ? &list->GetEmptyText() : nullptr;
  }
  return nullptr;
}

// Walks up from the widget to root. The root's own visibility is not tested, and a chain that ends
// before reaching root counts as not shown.
bool Widget_Finder::Is_Shown(const CPwWidget &widget, const CPwWidget &root) {
  for (const CPwWidget *at = &widget; at != &root; at = at->GetParent()) {
    if (at == nullptr || !at->IsVisible()) {
      return false;
    }
  }
  return true;
}

bool Widget_Finder::Find(const std::wstring_view text, Place &place) const {
  if (text.empty()) {
    return false;
  }
  // Innermost first: a modal loop confines the clicks to its own widget.
  for (CPwWidget *const modal : application.GetModalList()) {
    // Both passes finish on one modal before the next, so a row in an inner one wins over a widget
    // in an outer one.
    if (Is_Shown(*modal, application) && (Find_In(*modal, text, place) || Find_Row_In(*modal, text, place))) {
      return true;
    }
  }
  return Find_In(application, text, place) || Find_Row_In(application, text, place);
}

// The widget itself (never the application), then its visible children
// front-most first.
bool Widget_Finder::Find_In(CPwWidget &widget, const std::wstring_view text, Place &place) const {
  // A parent is tested before its children: a window titled "Save" is found rather than a "Save"
  // button in it.
  if (&widget != &application && Matches(widget, text)) {
    // Clears a row left from an earlier search, so row is -1 for a widget.
    place = Place{};
    place.widget = &widget;
    Take_Rect(widget, place);
    return true;
  }
  const std::vector<CPwWidget *> &children = widget.GetChildren();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if ((*child)->IsVisible() && Find_In(**child, text, place)) {
      return true;
    }
  }
  return false;
}

bool Widget_Finder::Find_Row_In(CPwWidget &widget, const std::wstring_view text, Place &place) const {
  if (auto *const list = dynamic_cast<CPwListBox *>(&widget)) {
    for (int32_t row = 0; row < list->GetRowCount(); ++row) {
      for (int32_t column = 0; column < static_cast<int32_t>(list->GetColumns().size()); ++column) {
        const std::wstring *const cell = list->GetItemText(row, column);
        // Filled apart from place, so a row whose Row_Rect fails leaves the caller's place as it
        // was.
        Place found;
        if (cell != nullptr &&
            (Widget_Finder::Same_Text(*cell, text) || Widget_Finder::Same_Text(list->Shown_Text(*cell), text)) &&
            list->Row_Rect(row, found.left, found.top, found.right, found.bottom)) {
          found.widget = list;
          found.row = row;
          place = found;
          return true;
        }
      }
    }
  }
  for (const Row_Reader &reader : readers) {
    if (reader(widget, text, place)) {
      return true;
    }
  }
  const std::vector<CPwWidget *> &children = widget.GetChildren();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if ((*child)->IsVisible() && Find_Row_In(**child, text, place)) {
      return true;
    }
  }
  return false;
}
