#pragma once

#include "PelmWindows/CPwWidget.h"

#include <cstdint>

// A line between groups of popup menu entries; drawn by the current skin.
class CPwPopupMenuItemSeparator : public CPwWidget {
 public:
  // The type code of separators.
  static constexpr int32_t TYPE_CODE = 0x7002;

  CPwPopupMenuItemSeparator();

  void Draw(Draw_context &context) override;

 protected:
  ~CPwPopupMenuItemSeparator() override = default;
};
