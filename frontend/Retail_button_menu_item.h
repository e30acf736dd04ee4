#pragma once

#include <string>

class CPwCommand;

// One entry of the list a button menu is built from.
struct Retail_button_menu_item {
  std::wstring caption;
  // Bound to the button's click; null: none (borrowed, it must outlive the
  // menu).
  CPwCommand *command = nullptr;
  bool enabled = true;
};
