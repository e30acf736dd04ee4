// The game skin's popup menu entries and tab controls.

#include "PelmWindows/CQuellvaneSkin.h"

#include "PelmWindows/CPwPopupMenuItemCommand.h"
#include "PelmWindows/CPwPopupMenuItemSeparator.h"
#include "PelmWindows/CPwTabButton.h"
#include "PelmWindows/CPwTabCtrl.h"
#include "PelmWindows/CPwTabCtrlPage.h"
#include "v/Structures/Draw_context.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Popup entries print their text this far inside their left edge.
constexpr float QUELLVANE_POPUP_TEXT_INSET = 10.0f;

}  // namespace

void CQuellvaneSkin::DrawPopupItem(Draw_context &context, CPwWidget &entry, const std::wstring &text,
                                   const bool highlighted, const bool selected) {
  const Pixels rect = Of(entry);
  // Highlighted and selected entries look alike; either state is enough. The fill comes before the
  // check for empty text, so an entry without text still shows its state.
  Fill(context, rect, highlighted || selected ? POPUP_HIGHLIGHT : POPUP_CLEAR);
  if (text.empty()) {
    return;
  }
  // Measure works with the context's current font, so the entry's font must be set first or the
  // text would be centred by the wrong size.
  context.Set_Font(entry.GetDrawingFont());
  context.Set_Text_Colour(Colour(POPUP_TEXT));
  const Extent size = Measure(context, text);
  // Half the text's size is taken off the entry's centre: an entry from 100 to 200 with a text 40
  // wide prints at 130.
  context.Print_Plain_Text(static_cast<int32_t>((rect.l + rect.r) * 0.5f - size.width * 0.5f),
                           static_cast<int32_t>((rect.t + rect.b) * 0.5f - size.height * 0.5f), text);
}

void CQuellvaneSkin::DrawPopupCommandItem(Draw_context &context, CPwPopupMenuItemCommand &entry) {
  const Pixels rect = Of(entry);
  // An entry that is not highlighted gets the popup's face colour here, not the clear one that
  // DrawPopupItem uses.
  Fill(context, rect, entry.IsHighlighted() ? POPUP_COMMAND_HIGHLIGHT : POPUP_FACE);
  const std::wstring &text = entry.GetText();
  if (text.empty()) {
    return;
  }
  context.Set_Font(entry.GetDrawingFont());
  context.Set_Text_Colour(Colour(POPUP_TEXT));
  const Extent size = Measure(context, text);
  // Only the height is centred; the text starts at a fixed inset, so the entries of a menu line up
  // on the left.
  context.Print_Plain_Text(static_cast<int32_t>(rect.l + QUELLVANE_POPUP_TEXT_INSET),
                           static_cast<int32_t>((rect.t + rect.b) * 0.5f - size.height * 0.5f), text);
}

void CQuellvaneSkin::DrawPopupSubmenuItem(Draw_context &context, CPwPopupMenuItemCommand &entry) {
  // This fills the whole entry, so the arrow has to be drawn after it.
  DrawPopupCommandItem(context, entry);
  const Pixels rect = Of(entry);
  const Colour line(POPUP_LINE);
  // The arrow points right, its tip at half the height. With the right edge at 200 and the entry
  // from 50 to 70, the corners are 188, 55 and 195, 60 and 188, 65. The entry must be more than 10
  // pixels high for the left side to keep its direction.
  context.Draw_Triangle({rect.r - 12.0f, rect.t + 5.0f}, {rect.r - 5.0f, rect.t + (rect.b - rect.t) * 0.5f},
                        {rect.r - 12.0f, rect.b - 5.0f}, line, line, line);
}

void CQuellvaneSkin::DrawPopupSeparator(Draw_context &context, CPwPopupMenuItemSeparator &separator) {
  Fill(context, Of(separator), POPUP_LINE);
}

void CQuellvaneSkin::DrawTabCtrl(Draw_context &context, CPwTabCtrl &tabCtrl) {
  const Pixels rect = Of(tabCtrl);
  const float pageTop = rect.t + static_cast<float>(CPwTabCtrl::FRAME_TOP);
  // Without a current page this stays null, which equals no tab's address, so every tab is drawn
  // as unselected.
  const CPwTabButton *const currentTab =
      tabCtrl.GetCurrentPage() != nullptr ? tabCtrl.GetCurrentPage()->tabButton : nullptr;
  // The frame's top line starts where the tabs end; without tabs it runs
  // the whole width.
  float tabsRight = rect.l;
  for (CPwWidget *const child : tabCtrl.GetChildren()) {
    // The children can include other widgets, and the cast below is unchecked, so this test is
    // what makes it valid.
    if (!child->IsKindOf(CPwTabButton::ID_LOW, CPwTabButton::ID_HIGH)) {
      continue;
    }
    CPwTabButton &tab = static_cast<CPwTabButton &>(*child);
    DrawTabButton(context, tab, &tab == currentTab);
    // The maximum makes the order of the children irrelevant. In a control from 0 to 300 with tabs
    // ending at 80 and 160, the top line starts at 160 and is 140 long.
    tabsRight = std::max(tabsRight, Of(tab).r);
  }
  const float width = rect.r - rect.l;
  const float height = rect.b - pageTop;
  // Each row holds y, x and length: first the top line beside the tabs, then the full bottom line.
  for (const auto &[y, x, length] : {std::tuple{pageTop, tabsRight, rect.r - tabsRight},
                                     std::tuple{rect.b, rect.l, width}}) {
    Line(context, x, y - 1.0f, length, 0.0f, LIGHT);
    Line(context, x, y, length, 0.0f, GOLD);
    Line(context, x, y + 1.0f, length, 0.0f, DARK);
  }
  for (const float x : {rect.l, rect.r}) {
    Line(context, x - 1.0f, pageTop, 0.0f, height, LIGHT);
    Line(context, x, pageTop, 0.0f, height, GOLD);
    Line(context, x + 1.0f, pageTop, 0.0f, height, DARK);
  }
  Top_Right_Joint(context, rect.r, pageTop);
  // Closes the bottom left corner as DrawBorder2 does; the top left gets no such pixels.
  Pixel(context, rect.l - 1.0f, rect.b, LIGHT);
  Pixel(context, rect.l - 1.0f, rect.b + 1.0f, DARK);
  Bottom_Right_Joint(context, rect.r, rect.b);
}

void CQuellvaneSkin::DrawTabButton(Draw_context &context, CPwTabButton &button, const bool selected) {
  const Pixels rect = Of(button);
  // An unselected tab is a filled panel framed on all four sides. The selected one below gets no
  // fill, so what lies behind it shows around its caption.
  if (!selected) {
    Fill(context, rect, PANEL);
    Centred_Caption(context, button, button.GetCaption(), rect, CAPTION);
    Sunken_Bevel(context, rect);
    return;
  }
  // Open at the bottom, so that the tab runs into the page frame below it.
  Centred_Caption(context, button, button.GetCaption(), rect, CAPTION);
  const float width = rect.r - rect.l;
  const float height = rect.b - rect.t;
  // Gold runs down the left, across the top and down the right, with light outside the left and
  // top and dark outside the right, like a raised bevel without its bottom lines.
  Line(context, rect.l, rect.t, 0.0f, height, GOLD);
  Line(context, rect.l, rect.t, width, 0.0f, GOLD);
  Line(context, rect.r, rect.t, 0.0f, height, GOLD);
  Line(context, rect.l - 1.0f, rect.t, 0.0f, height, LIGHT);
  Line(context, rect.l, rect.t - 1.0f, width, 0.0f, LIGHT);
  Line(context, rect.r + 1.0f, rect.t, 0.0f, height, DARK);
  Pixel(context, rect.l - 1.0f, rect.t - 1.0f, GLINT);
}
