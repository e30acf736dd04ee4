#pragma once

#include "PelmWindows/CPwWidget.h"

// An entry of a popup menu that lights up while the cursor is over it.
// Entries never take the keyboard focus.
class CPwPopupMenuSelectableItem : public CPwWidget {
 public:
  CPwPopupMenuSelectableItem();

  void OnMouseEnter(int32_t x, int32_t y) override;
  void OnMouseLeave(int32_t x, int32_t y) override;

  bool IsHighlighted() const { return highlighted; }

 protected:
  ~CPwPopupMenuSelectableItem() override = default;

 private:
  bool highlighted = false;
};
