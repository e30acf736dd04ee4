/*
 * Stands in for a real skin in widget tests: a widget calls the draw method it would call on any
 * skin, and the call leaves a short label in a list instead of pixels. Tests read that list to see
 * which parts were drawn and in what order. Tooltips go to a list of their own with position and
 * text. The metrics are plain numbers, so layouts that depend on them can be worked out by hand.
 */
#pragma once

#include "PelmWindows/CPwSkin.h"

#include <string>
#include <vector>

// A skin that draws nothing and records what it was asked to draw, with
// metrics the test chooses.
class Recording_Skin : public CPwSkin {
 public:
  // Id, border and edge can be chosen per test; the other metrics are fixed. In the initialisers
  // the name outside the brackets is the field and the one inside is the parameter.
  explicit Recording_Skin(int32_t id = 77, int32_t border = 2, int32_t edge = 2)
      : id(id), border(border), edge(edge) {}

  const char *GetName() const override { return "Recording"; }
  int32_t GetId() const override { return id; }
  int32_t GetBorderWidth() const override { return border; }
  int32_t GetEdgeWidth() const override { return edge; }
  int32_t GetSpareMetric1() const override { return 1; }
  int32_t GetItemInset() const override { return 1; }
  int32_t GetSpareMetric2() const override { return 19; }
  int32_t GetSpareMetric3() const override { return 1; }

  // Like most of the draw methods below, it ignores the context and the widget, so the record
  // tells the kind of part drawn but not which widget asked.
  void DrawWindow(Draw_context &, CPwWindow &) override { Log("window"); }
  void DrawClientWindow(Draw_context &, CPwClientWindow &) override { Log("client"); }
  void DrawPopupBackground(Draw_context &, CPwWidget &) override { Log("popup background"); }
  // The text and both flags are dropped, so a test cannot read from the record whether the item
  // was highlighted.
  void DrawPopupItem(Draw_context &, CPwWidget &, const std::wstring &, bool, bool) override { Log("popup item"); }
  void DrawPopupFrame(Draw_context &, CPwWidget &) override { Log("popup frame"); }
  void DrawPopupCommandItem(Draw_context &, CPwPopupMenuItemCommand &) override { Log("popup command"); }
  void DrawPopupSubmenuItem(Draw_context &, CPwPopupMenuItemCommand &) override { Log("popup submenu"); }
  void DrawPopupSeparator(Draw_context &, CPwPopupMenuItemSeparator &) override { Log("popup separator"); }
  void DrawPushButton(Draw_context &, CPwPushButton &) override { Log("push button"); }
  // The flag picks the label, which lets a test tell a close button from an ordinary one;
  // DrawDimButton and DrawTabButton ignore theirs.
  void DrawButton(Draw_context &, CPwButton &, bool closeButton) override {
    Log(closeButton ? "close button" : "button");
  }
  void DrawDimButton(Draw_context &, CPwButton &, bool) override { Log("dim button"); }
  void DrawEditBox(Draw_context &, CPwEditBox &) override { Log("edit box"); }
  void DrawListBox(Draw_context &, CPwListBackground &) override { Log("list box"); }
  void DrawListColumn(Draw_context &, CPwListColumn &) override { Log("list column"); }
  void DrawScrollBarBackground(Draw_context &, CPwScrollBarBackground &) override { Log("scroll track"); }
  void DrawScrollBarMarker(Draw_context &, CPwScrollBarMarker &) override { Log("scroll thumb"); }
  void DrawScrollLeftButton(Draw_context &, CPwScrollBarButton &) override { Log("scroll left"); }
  void DrawScrollRightButton(Draw_context &, CPwScrollBarButton &) override { Log("scroll right"); }
  void DrawScrollUpButton(Draw_context &, CPwScrollBarButton &) override { Log("scroll up"); }
  void DrawScrollDownButton(Draw_context &, CPwScrollBarButton &) override { Log("scroll down"); }
  void DrawRadioButton(Draw_context &, CPwRadioButton &) override { Log("radio button"); }
  void DrawLabel(Draw_context &, CPwLabel &) override { Log("label"); }
  void DrawCaret(Draw_context &, int32_t, int32_t, int32_t) override { Log("caret"); }
  void DrawSlider(Draw_context &, CPwSlider &) override { Log("slider"); }
  void DrawSliderMarker(Draw_context &, CPwSliderMarker &) override { Log("slider thumb"); }
  void DrawBitmap(Draw_context &, CPwBitmap &) override { Log("bitmap"); }
  // Leaves no label in drawn, so the order of a tooltip relative to other parts is not kept.
  void DrawTooltip(Draw_context &, int32_t x, int32_t y, const std::wstring &text) override {
    tooltips.push_back({x, y, text});
  }
  void DrawMessageBox(Draw_context &, CPwMessageBox &) override { Log("message box"); }
  void DrawMessageBoxClient(Draw_context &, CPwClientWindow &) override { Log("message box client"); }
  void DrawTabCtrl(Draw_context &, CPwTabCtrl &) override { Log("tab control"); }
  void DrawTabButton(Draw_context &, CPwTabButton &, bool) override { Log("tab button"); }

  struct Tooltip {
    int32_t x;
    int32_t y;
    std::wstring text;
  };
  // Labels in call order, repeats included. The skin never empties either list, so a test that
  // draws more than once has to clear them itself to see a single frame.
  std::vector<std::string> drawn;
  std::vector<Tooltip> tooltips;

 private:
  // Builds the string in place from the literal, so the record does not depend on the caller's
  // pointer afterwards.
  void Log(const char *what) { drawn.emplace_back(what); }

  int32_t id;
  int32_t border;
  int32_t edge;
};
