#pragma once

#include "PelmWindows/CPwSkin.h"

#include <string>
#include <vector>

// A skin that draws nothing and records which operation was asked for which
// widget (the close-button flag as well).
class Recording_Skin : public CPwSkin {
 public:
  struct Call {
    std::string operation;
    const void *widget;
    bool flag;
  };

  const char *GetName() const override { return "Recording"; }
  int32_t GetId() const override { return 77; }
  int32_t GetBorderWidth() const override { return 2; }
  int32_t GetEdgeWidth() const override { return 2; }
  int32_t GetSpareMetric1() const override { return 1; }
  int32_t GetItemInset() const override { return 1; }
  int32_t GetSpareMetric2() const override { return 19; }
  int32_t GetSpareMetric3() const override { return 1; }

  void DrawWindow(Draw_context &, CPwWindow &w) override { Record("DrawWindow", &w); }
  void DrawClientWindow(Draw_context &, CPwClientWindow &w) override { Record("DrawClientWindow", &w); }
  void DrawPopupBackground(Draw_context &, CPwWidget &w) override { Record("DrawPopupBackground", &w); }
  void DrawPopupItem(Draw_context &, const std::wstring &, bool, bool) override { Record("DrawPopupItem", nullptr); }
  void DrawPopupFrame(Draw_context &, CPwWidget &w) override { Record("DrawPopupFrame", &w); }
  void DrawPopupCommandItem(Draw_context &, CPwPopupMenuItemCommand &w) override {
    Record("DrawPopupCommandItem", &w);
  }
  void DrawPopupSubmenuItem(Draw_context &, CPwPopupMenuItemCommand &w) override {
    Record("DrawPopupSubmenuItem", &w);
  }
  void DrawPopupSeparator(Draw_context &, CPwPopupMenuItemSeparator &w) override {
    Record("DrawPopupSeparator", &w);
  }
  void DrawPushButton(Draw_context &, CPwPushButton &w) override { Record("DrawPushButton", &w); }
  void DrawButton(Draw_context &, CPwButton &w, bool closeButton) override {
    Record("DrawButton", &w, closeButton);
  }
  void DrawDimButton(Draw_context &, CPwButton &w, bool flag) override { Record("DrawDimButton", &w, flag); }
  void DrawEditBox(Draw_context &, CPwEditBox &w) override { Record("DrawEditBox", &w); }
  void DrawListBox(Draw_context &, CPwListBackground &w) override { Record("DrawListBox", &w); }
  void DrawListColumn(Draw_context &, CPwListColumn &w) override { Record("DrawListColumn", &w); }
  void DrawScrollBarBackground(Draw_context &, CPwScrollBarBackground &w) override {
    Record("DrawScrollBarBackground", &w);
  }
  void DrawScrollBarMarker(Draw_context &, CPwScrollBarMarker &w) override { Record("DrawScrollBarMarker", &w); }
  void DrawScrollLeftButton(Draw_context &, CPwScrollBarButton &w) override { Record("DrawScrollLeftButton", &w); }
  void DrawScrollRightButton(Draw_context &, CPwScrollBarButton &w) override {
    Record("DrawScrollRightButton", &w);
  }
  void DrawScrollUpButton(Draw_context &, CPwScrollBarButton &w) override { Record("DrawScrollUpButton", &w); }
  void DrawScrollDownButton(Draw_context &, CPwScrollBarButton &w) override { Record("DrawScrollDownButton", &w); }
  void DrawRadioButton(Draw_context &, CPwRadioButton &w) override { Record("DrawRadioButton", &w); }
  void DrawLabel(Draw_context &, CPwLabel &w) override { Record("DrawLabel", &w); }
  void DrawCaret(Draw_context &, int32_t, int32_t, int32_t) override { Record("DrawCaret", nullptr); }
  void DrawSlider(Draw_context &, CPwSlider &w) override { Record("DrawSlider", &w); }
  void DrawSliderMarker(Draw_context &, CPwSliderMarker &w) override { Record("DrawSliderMarker", &w); }
  void DrawBitmap(Draw_context &, CPwBitmap &w) override { Record("DrawBitmap", &w); }
  void DrawTooltip(Draw_context &, int32_t, int32_t, const std::wstring &) override { Record("DrawTooltip", nullptr); }
  void DrawMessageBox(Draw_context &, CPwMessageBox &w) override { Record("DrawMessageBox", &w); }
  void DrawMessageBoxClient(Draw_context &, CPwClientWindow &w) override { Record("DrawMessageBoxClient", &w); }
  void DrawTabCtrl(Draw_context &, CPwTabCtrl &w) override { Record("DrawTabCtrl", &w); }
  void DrawTabButton(Draw_context &, CPwTabButton &w, bool selected) override {
    Record("DrawTabButton", &w, selected);
  }

  std::vector<Call> calls;

 private:
  void Record(const char *operation, const void *widget, bool flag = false) {
    calls.push_back({operation, widget, flag});
  }
};
