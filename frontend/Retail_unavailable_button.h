#pragma once

#include "frontend/Retail_button.h"

#include <cstdint>

// Stands in for an option the display cannot offer: drawn flat with its
// caption, deaf to every mouse button.
class Retail_unavailable_button : public Retail_button {
 public:
  Retail_unavailable_button();

  void OnCreate() override;
  void OnLButtonDown(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnLButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnLButtonDblClk(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnRButtonDown(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnRButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnRButtonDblClk(int32_t x, int32_t y, uint32_t keyFlags) override;

 protected:
  ~Retail_unavailable_button() override = default;
};
