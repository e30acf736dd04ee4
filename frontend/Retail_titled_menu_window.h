#pragma once

#include "frontend/Retail_menu_window.h"

#include <cstdint>
#include <string>

// A menu window with its title and a centred Cancel button only: the place
// a screen of the main menu holds until the screen's own controls are
// built.
class Retail_titled_menu_window : public Retail_menu_window {
 public:
  Retail_titled_menu_window(Retail_front_end *frontEnd, const std::wstring &title);

  void OnCreate() override;
  // There is nothing to accept: the screen stays.
  int32_t OK() override { return 0; }

 protected:
  ~Retail_titled_menu_window() override = default;
};
