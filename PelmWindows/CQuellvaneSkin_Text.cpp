// The game skin's texts: captions, labels, column titles and the edit box.

#include "PelmWindows/CQuellvaneSkin.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwCaret.h"
#include "PelmWindows/CPwEditBox.h"
#include "PelmWindows/CPwImeListBox.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwListColumn.h"
#include "PelmWindows/Ime.h"
#include "v/Font_System/Glyph.h"
#include "v/Font_System/Line_layout.h"
#include "v/Structures/Draw_context.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

// Room the edit box keeps free right of its text while the caret stands at
// the end of a scrolled text.
constexpr float EDIT_END_GAP = 8.0f;
// The edit box's text starts this far inside its grown rectangle.
constexpr float EDIT_TEXT_INSET = 4.0f;
// The candidate list stands this far right of the composed text.
constexpr float CANDIDATES_INSET = 10.0f;
// Column titles start this far inside the header.
constexpr float COLUMN_TITLE_INSET = 4.0f;

// Colours of composed characters by their input-method attribute.
uint32_t Composition_Colour(const uint8_t attribute) {
  switch (attribute) {
    case 0:
      return CQuellvaneSkin::ORANGE;
    case 1:
      return CQuellvaneSkin::LIGHT;
    case 2:
    case 5:
      return CQuellvaneSkin::GOLD;
    case 3:
      return CQuellvaneSkin::DARK;
    default:
      return CQuellvaneSkin::WINDOW_FILL;
  }
}

// The part of an edit box's line shown: the line's pixels from left to
// left + room, drawn from origin on at the text's usual place.
struct Visible_Part {
  float left = 0.0f;
  float origin = 0.0f;
};

// A text too wide for the room scrolls so that the caret stays in view: it
// shows from the leftmost caret place from which the caret lies inside the
// room, as much as fits; with the caret at the right end the text ends a
// small gap before the end of the room.
Visible_Part Scroll_To_Caret(const Line_layout &layout, const size_t caret, const float room) {
  const auto width = static_cast<float>(layout.width);
  if (width < room) {
    return {};
  }
  const auto caretX = static_cast<float>(layout.carets[caret]);
  Visible_Part part{caretX, caretX};
  for (const int32_t place : layout.carets) {
    const auto x = static_cast<float>(place);
    if (x < part.left && caretX - x < room) {
      part.left = x;
    }
  }
  part.origin = caretX >= width ? width - room + EDIT_END_GAP : part.left;
  return part;
}

// The composed characters of an edit box: one attribute each, from the
// composition's start; those past the box's length limit (all but the
// fitting ones) are dimmed, as they will not be typed.
struct Composition {
  const std::vector<uint8_t> &attributes;
  size_t start;
  size_t fitting;

  uint32_t Colour_At(const size_t index) const {
    if (index >= start && index - start < attributes.size()) {
      return index - start < fitting ? Composition_Colour(attributes[index - start]) : CQuellvaneSkin::DIM_TEXT;
    }
    return CQuellvaneSkin::POPUP_TEXT;
  }
};

// The candidate list of the box's composition, if it has one, under the
// part being converted (or the composition's start); the Chinese input
// methods then move it to the end of the composition.
void Place_Candidates(CPwEditBox &editBox, const Line_layout &layout, const float shownLeft,
                      const size_t compositionStart) {
  CPwImeListBox *const list = static_cast<CPwImeListBox *>(Ime::Instance().GetCandidateList());
  if (list == nullptr || list->GetEditBox() != &editBox) {
    return;
  }
  const std::vector<uint8_t> &attributes = editBox.GetCompositionAttributes();
  const float boxLeft = std::trunc(editBox.GetScreenLeft()) + CANDIDATES_INSET;
  const size_t length = layout.carets.size() - 1;
  const auto advance = [&](const size_t index) {
    return std::max(0.0f, static_cast<float>(layout.carets[std::min(index, length)]) - shownLeft);
  };
  const size_t target = static_cast<size_t>(std::find(attributes.begin(), attributes.end(), 1) - attributes.begin());
  if (target < attributes.size()) {
    list->PlaceAt(boxLeft + advance(compositionStart + target));
  } else if (!attributes.empty()) {
    // With no part marked, under the composition's start rather than at
    // the window's edge.
    list->PlaceAt(boxLeft + advance(compositionStart));
  }
  if (Ime::Instance().IsChinese()) {
    list->PlaceAt(boxLeft + advance(compositionStart + attributes.size()));
  }
}

}  // namespace

void CQuellvaneSkin::Centred_Caption(Draw_context &context, const CPwWidget &widget, const std::wstring &caption,
                                     const Pixels &rect, const uint32_t argb) {
  context.Set_Font(widget.GetDrawingFont());
  context.Set_Text_Colour(Colour(argb));
  const Extent size = Measure(context, caption);
  const int32_t textWidth = static_cast<int32_t>(std::lround(size.width));
  const int32_t textHeight = static_cast<int32_t>(std::lround(size.height));
  const float x = std::trunc(rect.l + std::trunc((rect.r - rect.l) * 0.5f - static_cast<float>(textWidth / 2)));
  const float y = std::trunc(rect.t + std::trunc((rect.b - rect.t) * 0.5f - static_cast<float>(textHeight / 2)));
  context.Print_Plain_Text(static_cast<int32_t>(x), static_cast<int32_t>(y), caption);
}

void CQuellvaneSkin::DrawEditBox(Draw_context &context, CPwEditBox &editBox) {
  const Pixels grown = Inset(Of(editBox), -1.0f);
  Fill(context, grown, PANEL);
  context.Frame_Rect_Corners(grown.l, grown.t, grown.r, grown.b, Colour(GOLD));
  context.Set_Font(editBox.GetDrawingFont());
  Edit_Text(context, editBox, grown);
}

void CQuellvaneSkin::Edit_Text(Draw_context &context, CPwEditBox &editBox, const Pixels &grown) {
  const std::wstring &text = editBox.GetText();
  Line_layout layout;
  context.Lay_Out_Plain_Line(text, layout);
  const size_t caret = std::min(static_cast<size_t>(std::max(editBox.GetCaretPos(), 0)), layout.carets.size() - 1);
  const float room = grown.r - grown.l - 2.0f;
  const Visible_Part part = Scroll_To_Caret(layout, caret, room);
  const float x0 = grown.l + EDIT_TEXT_INSET - part.origin;
  const float y = (grown.t + grown.b) * 0.5f - Measure(context, text).height * 0.5f;

  // Only glyphs whole inside the room are shown.
  const Composition composition{editBox.GetCompositionAttributes(),
                                static_cast<size_t>(std::max(editBox.GetCompositionStart(), 0)),
                                editBox.Composition_Fitting()};
  for (const Line_layout::Placed_glyph &placed : layout.glyphs) {
    const auto penX = static_cast<float>(placed.pen_x);
    if (!placed.glyph->Has_Image() || penX < part.left ||
        penX + static_cast<float>(placed.advance) > part.left + room) {
      continue;
    }
    Colour colour(composition.Colour_At(placed.index));
    if (layout.opaque) {
      colour.argb |= 0xFF000000u;
    }
    context.Draw_Glyph(placed.glyph->image, static_cast<int32_t>(x0) + placed.x, static_cast<int32_t>(y) + placed.y,
                       layout.scale_x, layout.scale_y, colour);
  }

  Place_Candidates(editBox, layout, part.left, composition.start);

  CPwApplication &application = CPwApplication::Instance();
  if (application.GetFocus() == &editBox && editBox.IsEnabled() && application.GetCaret() != nullptr) {
    const Pixels box = Of(editBox);
    const float x = x0 + static_cast<float>(layout.carets[caret]);
    application.GetCaret()->Draw(static_cast<int32_t>(x), static_cast<int32_t>(box.t + 1.0f),
                                 static_cast<int32_t>(box.b - box.t), context);
  }
}

void CQuellvaneSkin::DrawLabel(Draw_context &context, CPwLabel &label) {
  const Pixels rect = Of(label);
  context.Set_Font(label.GetDrawingFont());
  const uint32_t colour = label.GetColour();
  context.Set_Text_Colour(Colour(colour == 0xFFFFFFFF ? GOLD_TEXT : colour));
  const Extent size = Measure(context, label.text);
  float x = 0.0f;
  switch (label.horizontalAlignment) {
    case 0:
      x = rect.l;
      break;
    case 1:
      x = (rect.l + rect.r) * 0.5f - size.width * 0.5f;
      break;
    case 2:
      x = rect.r - size.width;
      break;
    default:
      break;
  }
  float y = 0.0f;
  switch (label.verticalAlignment) {
    case 0:
      y = rect.t;
      break;
    case 1:
      y = (rect.t + rect.b) * 0.5f - size.height * 0.5f;
      break;
    case 2:
      y = rect.b - size.height;
      break;
    default:
      break;
  }
  context.Print_Plain_Text(static_cast<int32_t>(x), static_cast<int32_t>(y), label.text);
}

void CQuellvaneSkin::DrawListColumn(Draw_context &context, CPwListColumn &column) {
  const Pixels rect = Of(column);
  Fill(context, rect, PANEL);
  DrawBorder2(context, rect.l, rect.t, rect.r, rect.b);
  const CPwWidget *const parent = column.GetParent();
  context.Set_Font(parent != nullptr ? parent->GetDrawingFont() : CPwApplication::Instance().GetFont());
  context.Set_Text_Colour(Colour(LIGHT));
  const Extent size = Measure(context, column.GetTitle());
  const float y = (rect.t + rect.b) * 0.5f - size.height * 0.5f;
  context.Print_Plain_Text(static_cast<int32_t>(rect.l + COLUMN_TITLE_INSET), static_cast<int32_t>(y),
                           column.GetTitle());
}
