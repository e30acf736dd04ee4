#pragma once

#include "frontend/Retail_button.h"

#include <cstdint>

// An option button that shows its state, On or Off, and flips it on each
// left-button release that reaches it. A command bound to its click sees
// the state before the flip.
class Retail_on_off_button : public Retail_button {
 public:
  // state: 0 off, anything else on.
  explicit Retail_on_off_button(int32_t state);

  void OnCreate() override;
  void OnLButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;
  // The caption for the state.
  virtual void UpdateCaption();

  int32_t GetState() const { return state; }
  // Renews the caption even when the state stays.
  void SetState(int32_t value);

 protected:
  ~Retail_on_off_button() override = default;

  // The caption of the state's key pair.
  void Show_State(const char *onKey, const char *offKey);

 private:
  int32_t state;
};
