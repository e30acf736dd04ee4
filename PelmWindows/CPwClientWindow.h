#pragma once

#include "PelmWindows/CPwWidget.h"

#include <memory>
#include <string>
#include <vector>

struct Font_reference;

// The inside of a window, which holds the window's children. It is never
// the target of a hit test itself: mouse events over empty client area go
// to the window, and the focus given to it goes to the window.
class CPwClientWindow : public CPwWidget {
 public:
  static constexpr uint32_t ID_LOW = 0x68C14EA3;
  static constexpr uint32_t ID_HIGH = 0x563A55C2;

  // A text drawn on a widget at a position given as fractions of that
  // widget's rectangle.
  struct Text_Item {
    CPwWidget *widget;
    std::wstring text;
    Font_reference *font;
    float x;
    float y;
  };

  CPwClientWindow();

  bool IsKindOf(uint32_t idLow, uint32_t idHigh) const override;
  int32_t OnNotify(CPwWidgetObserver *sender, int32_t event) override;
  // Refuses every kind.
  bool Accepts(int32_t kind) const override;
  void OnDestroy() override;
  void Draw(Draw_context &context) override;
  // Enter clicks the default button.
  void OnKeyDown(uint32_t virtualKey, uint32_t repeat) override;
  void OnChar(wchar_t character, uint32_t repeat) override;
  void OnKeyUp(uint32_t virtualKey) override;
  void OnMouseMove(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnLButtonDown(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnLButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnRButtonDown(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnRButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnMouseEnter(int32_t x, int32_t y) override;
  void OnMouseLeave(int32_t x, int32_t y) override;
  void OnMouseWheel(int32_t delta) override;

  CPwWidget *GetDefaultButton() const { return defaultButton; }
  void SetDefaultButton(CPwWidget *button) { defaultButton = button; }
  void AddTextItem(CPwWidget *widget, const std::wstring &text, Font_reference *font, float x, float y);
  const std::vector<std::unique_ptr<Text_Item>> &GetTextItems() const { return textItems; }

 protected:
  ~CPwClientWindow() override;

 private:
  CPwWidget *defaultButton = nullptr;
  std::vector<std::unique_ptr<Text_Item>> textItems;
  bool leftButtonDown = false;
  bool mouseInside = false;
};
