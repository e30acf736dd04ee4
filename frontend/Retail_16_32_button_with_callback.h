#pragma once

#include "frontend/Retail_16_32_button.h"

#include <cstdint>

class Retail_advanced_graphics_configuration_menu;

// The colour-depth button of the advanced graphics window: each change of
// its caption lists the modes of the depth it now shows.
class Retail_16_32_button_with_callback : public Retail_16_32_button {
 public:
  // owner: borrowed; it destroys the button before it goes.
  Retail_16_32_button_with_callback(int32_t state, Retail_advanced_graphics_configuration_menu *owner);

  void UpdateCaption() override;

 protected:
  ~Retail_16_32_button_with_callback() override = default;

 private:
  Retail_advanced_graphics_configuration_menu *owner;
};
