#pragma once

#include "PelmWindows/CPwWidgetObserver.h"

class CPwApplication;
class CPwCaret;
class CPwWidget;

// Holds the keyboard focus. The focused widget links itself here, so its
// destruction hands the focus back to the application object.
class CPwFocus : public CPwWidgetObserver {
 public:
  static constexpr uint32_t ID_LOW = 0x66904576;
  static constexpr uint32_t ID_HIGH = 0x26CABD1F;

  explicit CPwFocus(CPwApplication &application) : application(application) {}

  bool IsKindOf(uint32_t idLow, uint32_t idHigh) const override;
  int32_t OnNotify(CPwWidgetObserver *sender, int32_t event) override;

  // Null means the application object. A widget without a parent, one
  // refusing the focus, or a move the holder refuses changes nothing; a
  // client window's focus goes to its window.
  void SetFocus(CPwWidget *widget);
  CPwWidget *GetFocused() const { return focused; }
  void SetCaret(CPwCaret *newCaret) { caret = newCaret; }
  CPwCaret *GetCaret() const { return caret; }

 private:
  CPwApplication &application;
  CPwWidget *focused = nullptr;
  CPwCaret *caret = nullptr;
};
