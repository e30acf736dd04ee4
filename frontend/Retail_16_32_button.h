#pragma once

#include "frontend/Retail_on_off_button.h"

#include <cstdint>

// The colour-depth option: 32 bits when on, 16 when off.
class Retail_16_32_button : public Retail_on_off_button {
 public:
  explicit Retail_16_32_button(int32_t state) : Retail_on_off_button(state) {}

  void UpdateCaption() override;

 protected:
  ~Retail_16_32_button() override = default;
};
