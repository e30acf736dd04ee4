/*
 * Tests names against patterns in one forward pass over both texts. The wildcard search and the
 * plain name test share one loop, which folds ASCII case and returns the pattern position it
 * reached. Only the pattern cursor ever moves back, to just after the last star.
 */
#include "core/Match_Wildcard.h"

namespace {

// Walks a text unit by unit; past its end (or at an embedded NUL, as a
// terminated string would) it reads 0.
class Wildcard_Cursor {
 public:
  explicit Wildcard_Cursor(const std::wstring_view text) : text(text) {}

  wchar_t Current() const { return position < text.size() ? text[position] : 0; }
  void Step() { ++position; }
  size_t Position() const { return position; }
  void Set_Position(const size_t newPosition) { position = newPosition; }

 private:
  std::wstring_view text;
  size_t position = 0;
};

wchar_t Fold_Case(const wchar_t unit) {
  return unit >= L'A' && unit <= L'Z' ? static_cast<wchar_t>(unit - L'A' + L'a') : unit;
}

uint32_t Match(const std::wstring_view pattern, const std::wstring_view name, const bool wildcards) {
  Wildcard_Cursor p(pattern);
  Wildcard_Cursor n(name);
  bool haveStar = false;
  size_t starPosition = 0;
  bool patternDotSeen = false;
  bool nameDotSeen = false;
  for (;;) {
    wchar_t pu = p.Current();
    while (wildcards && pu == L'*') {
      p.Step();
      haveStar = true;
      starPosition = p.Position();
      pu = p.Current();
    }
    wchar_t nu = n.Current();
    if (pu != 0) {
      p.Step();
      if (pu == L'.') {
        patternDotSeen = true;
      }
    } else if (!patternDotSeen) {
      // A missing dot is supplied without stepping the cursor, so it never counts among the
      // consumed characters.
      pu = L'.';
      patternDotSeen = true;
    }
    if (nu != 0) {
      n.Step();
      if (nu == L'.') {
        nameDotSeen = true;
      }
    } else if (nameDotSeen) {
      // The name is used up, its implied dot included. "*.*" against "abc" ends here with 3.
      return pu != 0 ? 0 : static_cast<uint32_t>(p.Position());
    } else {
      nu = L'.';
      nameDotSeen = true;
    }
    pu = Fold_Case(pu);
    nu = Fold_Case(nu);
    if (pu == nu || (wildcards && pu == L'?')) {
      continue;
    }
    if (!haveStar) {
      return 0;
    }
    // The star absorbs the name unit just read. Each turn uses up a name unit or the implied dot,
    // so the loop ends.
    p.Set_Position(starPosition);
  }
}

}  // namespace

uint32_t Match_Wildcard(const std::wstring_view pattern, const std::wstring_view name) {
  return Match(pattern, name, true);
}

bool Match_Name(const std::wstring_view asked, const std::wstring_view name) { return Match(asked, name, false) != 0; }
