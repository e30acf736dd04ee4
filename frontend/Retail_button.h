#pragma once

#include "frontend/Retail_fonts.h"

#include "PelmWindows/CPwPushButton.h"

#include <cstdint>

// The push button of the front end. It answers the left button only: a
// press that began on it and ends on it while it is enabled runs its click
// command. Display mode 0 draws it flat (an option that cannot be taken),
// any other mode as a raised button.
class Retail_button : public CPwPushButton, public Retail_fonts {
 public:
  Retail_button() = default;

  void OnCreate() override;
  void Draw(Draw_context &context) override;
  void OnLButtonDown(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnLButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnLButtonDblClk(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnRButtonDown(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnRButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnRButtonDblClk(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnMouseLeave(int32_t x, int32_t y) override;

  void SetMode(int32_t value) { mode = value; }
  int32_t GetMode() const { return mode; }

 protected:
  ~Retail_button() override = default;

 private:
  int32_t mode = 1;
};
