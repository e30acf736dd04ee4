#pragma once

#include "PelmWindows/CPwWidget.h"

// A bare container for the content of a tab page: it draws nothing itself,
// only its children are drawn.
class CPwTabPageContent : public CPwWidget {
 public:
  CPwTabPageContent() = default;

  void Draw(Draw_context &context) override;

 protected:
  ~CPwTabPageContent() override = default;
};
