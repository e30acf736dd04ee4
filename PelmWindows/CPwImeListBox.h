#pragma once

#include "PelmWindows/CPwListBox.h"

#include <cstdint>
#include <string>

class CPwEditBox;
struct Ime_Candidate_List;

// The input method's candidates (and, above them, the text being composed
// when the input method does not compose in the edit box), listed just
// below the edit box that holds the focus, or above it where they do not
// fit below; always on the screen. It never keeps the keyboard
// focus, so composing goes on in the edit box. There is at most one.
class CPwImeListBox : public CPwListBox {
 public:
  static constexpr uint32_t ID_LOW = 0xAEA746F9;
  static constexpr uint32_t ID_HIGH = 0x68455A03;

  // Candidates per page when the input method names none.
  static constexpr uint32_t DEFAULT_PAGE_SIZE = 9;
  // Pages of up to this many rows are filled up with blank rows; a larger
  // page holds only the candidates it has.
  static constexpr uint32_t MAX_PAGE_SIZE = 16;
  // Longest candidate and composition texts kept, in characters.
  static constexpr size_t MAX_CANDIDATE = 2048;
  static constexpr size_t MAX_COMPOSITION = 1024;
  // The list opens this many pixels below the edit box (above it where
  // its page does not fit below).
  static constexpr int32_t GAP_BELOW_EDIT_BOX = 10;
  // Kept this many pixels from the screen's right edge when it would pass
  // it, and from its top and bottom edges.
  static constexpr int32_t SCREEN_MARGIN = 5;
  static constexpr int32_t SCROLL_BAR_WIDTH = 15;
  // Colour of every cell (light, stored without alpha).
  static constexpr uint32_t CELL_COLOUR = 0x00E1E4AB;

  CPwImeListBox();

  bool IsKindOf(uint32_t idLow, uint32_t idHigh) const override;
  // The edit box's font, one "Candidates" column, the game's skin.
  void OnCreate() override;
  // Sizes and places the list when it must be measured again.
  void Draw(Draw_context &context) override;
  // The header holding the composition is a line of the font tall, so
  // that the composition shows whole.
  void Layout() override;
  // Hands the focus straight back.
  void OnSetFocus(CPwWidget *previous) override;
  // Traditional Chinese: the candidate under the point is typed.
  void OnLButtonDown(int32_t x, int32_t y, uint32_t keyFlags) override;
  // The Chinese input methods scroll by pages.
  int32_t ScrollUp() override;
  int32_t ScrollDown() override;
  // Forgets the edit box when it goes.
  int32_t OnNotify(CPwWidgetObserver *sender, int32_t event) override;

  // Belongs to the edit box holding the focus, if that is one: placed
  // among the box's siblings, in front.
  void AttachToFocus();
  // Fills the rows with the page of candidates holding the selection.
  void SetCandidates(const Ime_Candidate_List &candidates);
  // Shows the composed text as the column's title.
  void SetComposition(const std::wstring &text);
  // Moves the list's left edge to the screen pixel, keeping its width (the
  // edit box's skin puts it under the part being converted).
  void PlaceAt(float screenX);

  // The list's top and height in screen pixels: below the edit box (from
  // its top to its bottom) where it fits, else above, else where the
  // screen leaves the most room; always within the screen's margins.
  struct Vertical_Place {
    int32_t top;
    int32_t height;
  };
  static Vertical_Place Place_Vertically(int32_t boxTop, int32_t boxBottom, int64_t height, int32_t screenHeight);

  uint32_t GetPageSize() const { return pageSize; }
  float GetMeasuredWidth() const { return measuredWidth; }
  CPwEditBox *GetEditBox() const { return editBox; }

 protected:
  ~CPwImeListBox() override = default;

 private:
  void Size_And_Place(Draw_context &context);
  // At least the list's usual header height.
  int32_t Header_Height() const;
  void Fill_Row(size_t index, bool rebuild, const std::wstring &text);

  uint32_t pageSize = 0;
  // Rows holding candidates; the filler rows follow.
  int32_t candidateCount = 0;
  float measuredWidth = 0.0f;
  CPwEditBox *editBox = nullptr;
};
