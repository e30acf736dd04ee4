#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CPwApplication;
class CPwWidget;

// Finds what a player would look for on the screen by its words: a shown
// widget whose caption (a button's text, a window's title, a label's or a
// text block's text, a message box's text, an empty list's empty text) or
// widget name is the text, ignoring case, or a row of a shown list with a
// cell reading the text, as stored or as drawn (a list that hides
// extensions shows "Mine.sav" as "Mine").
// Shown means the widget and every parent up to the application are
// visible. The innermost modal window is searched first, then the outer
// ones, then the whole tree; within one, the front-most children first and
// widgets before rows.
class Widget_Finder {
 public:
  struct Place {
    CPwWidget *widget = nullptr;
    // The row of a list, or -1 for the widget itself.
    int32_t row = -1;
    // Pixels of the window's drawing area.
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
  };

  // Lines that widgets of other folders show as rows (a lobby's chat):
  // true, with the place set, when the widget shows a line reading the
  // text (ignoring case, as Same_Text compares).
  using Row_Reader = std::function<bool(CPwWidget &widget, std::wstring_view text, Place &place)>;

  explicit Widget_Finder(CPwApplication &application, std::vector<Row_Reader> readers = {})
      : application(application), readers(std::move(readers)) {}

  // False when the text shows nowhere.
  bool Find(std::wstring_view text, Place &place) const;

  // The widget's own caption; null for a kind that has none.
  static const std::wstring *Caption_Of(const CPwWidget &widget);
  static bool Is_Shown(const CPwWidget &widget, const CPwWidget &root);
  static bool Same_Text(std::wstring_view a, std::wstring_view b);

 private:
  bool Find_In(CPwWidget &widget, std::wstring_view text, Place &place) const;
  bool Find_Row_In(CPwWidget &widget, std::wstring_view text, Place &place) const;

  CPwApplication &application;
  std::vector<Row_Reader> readers;
};
