/*
 * Hides the OK button of a menu window once the base class has created it.
 */
#include "frontend/Retail_titled_menu_window.h"

Retail_titled_menu_window::Retail_titled_menu_window(Retail_front_end *const frontEnd, const std::wstring &title)
    : Retail_menu_window(frontEnd, title) {}

void Retail_titled_menu_window::OnCreate() {
  if (IsCreated()) {
    return;
  }
  Retail_menu_window::OnCreate();
  Show_OK_Button(false);
}
