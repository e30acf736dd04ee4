#pragma once

#include "PelmWindows/CPwWidget.h"

#include <cstdint>
#include <string>

// A longer text wrapped into lines at tabs, line feeds and spaces, drawn
// from a chosen line on inside the rectangle less a margin of 6 pixels.
// Owners give it a font of its own (SetFont): without one it draws
// nothing. Each draw reports whether the lines reached the end of the text
// and how much height they took.
class CPwTextBlock : public CPwWidget {
 public:
  // Pixels left free on every side of the drawn lines.
  static constexpr int32_t MARGIN = 6;

  CPwTextBlock() = default;

  void Draw(Draw_context &context) override;

  // A copy in which the two characters backslash and n become a line feed;
  // a backslash with any other character after it is dropped with that
  // character, and a backslash that ends the text ends it there.
  void SetText(const std::wstring &source);
  const std::wstring &GetText() const { return text; }
  // Set by each draw.
  bool IsAllShown() const { return allShown; }
  int32_t GetUsedHeight() const { return usedHeight; }

  // The index of the first wrapped line drawn.
  int32_t firstLine = 0;

 protected:
  ~CPwTextBlock() override = default;

 private:
  // The end of the line that starts at start: the index of the break that
  // ends it, or the text's length.
  size_t Line_End(size_t start, float blockWidth, Draw_context &context) const;

  std::wstring text;
  bool allShown = false;
  int32_t usedHeight = 0;
};
