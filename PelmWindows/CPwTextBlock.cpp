#include "PelmWindows/CPwTextBlock.h"

#include "v/Font_System/Font_reference.h"
#include "v/Structures/Draw_context.h"

#include <string_view>

namespace {

bool Is_Break(const wchar_t c) { return c == L'\t' || c == L'\n' || c == L' '; }

// The index of the next break at or after from, or the text's length.
size_t Next_Break(const std::wstring &text, size_t from) {
  while (from < text.size() && !Is_Break(text[from])) {
    ++from;
  }
  return from;
}

}  // namespace

void CPwTextBlock::SetText(const std::wstring &source) {
  text.clear();
  text.reserve(source.size());
  for (size_t i = 0; i < source.size(); ++i) {
    if (source[i] != L'\\') {
      text += source[i];
      continue;
    }
    // An escape: a lone backslash at the end ends the text with it.
    if (++i == source.size()) {
      break;
    }
    if (source[i] == L'n') {
      text += L'\n';
    }
  }
}

size_t CPwTextBlock::Line_End(const size_t start, const float blockWidth, Draw_context &context) const {
  // The first candidate is taken even when it is too wide: a word wider
  // than the block stands whole on its own line.
  size_t end = Next_Break(text, start);
  while (end < text.size() && text[end] != L'\n') {
    const size_t next = Next_Break(text, end + 1);
    float width = 0.0f;
    float height = 0.0f;
    context.Measure_Plain_Text(width, height, std::wstring_view(text).substr(start, next - start));
    if (width >= blockWidth) {
      break;
    }
    end = next;
  }
  return end;
}

void CPwTextBlock::Draw(Draw_context &context) {
  usedHeight = 0;
  Font_reference *const font = GetFont();
  if (text.empty() || font == nullptr || font->font == nullptr) {
    return;
  }
  context.Set_Font(font);
  context.Set_Text_Colour(Colour(GetColour()));
  const int32_t lineHeight = font->font->Line_Height();

  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  GetScreenRect(left, top, right, bottom);
  const float areaLeft = left + MARGIN;
  const float areaBottom = bottom - MARGIN;
  const int32_t areaTop = static_cast<int32_t>(top + MARGIN);
  const float blockWidth = GetAbsoluteRect().right - GetAbsoluteRect().left;

  int32_t y = areaTop;
  int32_t line = 0;
  size_t start = 0;
  bool reachedEnd = false;
  while (static_cast<float>(y + lineHeight) < areaBottom) {
    const size_t end = Line_End(start, blockWidth, context);
    if (line >= firstLine) {
      if (end > start) {
        context.Print_Plain_Text(static_cast<int32_t>(areaLeft), y,
                                 std::wstring_view(text).substr(start, end - start));
      }
      y += lineHeight;
    }
    ++line;
    start = end + 1;
    if (start >= text.size()) {
      reachedEnd = true;
      break;
    }
  }
  usedHeight = y - areaTop;
  allShown = reachedEnd;
}
