#pragma once

#include "PelmWindows/CPwButton.h"

#include <cstdint>

// An arrow button at one end of a scroll bar. It never takes the keyboard
// focus; its arrow kind picks the skin operation that draws it.
class CPwScrollBarButton : public CPwButton {
 public:
  static constexpr int32_t ARROW_NONE = 0;
  static constexpr int32_t ARROW_LEFT = 1;
  static constexpr int32_t ARROW_RIGHT = 2;
  static constexpr int32_t ARROW_UP = 3;
  static constexpr int32_t ARROW_DOWN = 4;

  CPwScrollBarButton();

  // A button of another arrow kind draws nothing.
  void Draw(Draw_context &context) override;

  void SetArrowKind(int32_t kind) { arrowKind = kind; }
  int32_t GetArrowKind() const { return arrowKind; }

 protected:
  ~CPwScrollBarButton() override = default;

 private:
  int32_t arrowKind = ARROW_NONE;
};
