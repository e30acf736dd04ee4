#include "v/Font_System/Text_runs.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>

namespace Text_runs {

namespace {

// Blocks whose letters join, reorder, stack or read right to left, the
// controls that change direction or joining, and the characters that
// extend the one before into a cluster though no mark (regional indicator
// pairs, skin tones, tags, halfwidth sound marks): their text is shaped
// even without a mark in it.
struct Code_range {
  char32_t first;
  char32_t last;
};
constexpr Code_range SHAPED_BLOCKS[] = {
    {0x0590, 0x08FF},    // Hebrew, Arabic, Syriac, Thaana, N'Ko, Samaritan, Mandaic
    {0x0900, 0x0DFF},    // the Indic scripts and Sinhala
    {0x0E00, 0x0FFF},    // Thai, Lao, Tibetan
    {0x1000, 0x109F},    // Myanmar
    {0x1780, 0x18AF},    // Khmer, Mongolian
    {0x200C, 0x200F},    // joiners and direction marks
    {0x202A, 0x202E},    // embeddings and overrides
    {0x2066, 0x2069},    // isolates
    {0xA8E0, 0xA8FF},    // Devanagari Extended
    {0xFB1D, 0xFDFF},    // Hebrew and Arabic presentation forms
    {0xFE70, 0xFEFF},    // Arabic presentation forms B
    {0xFF9E, 0xFF9F},    // halfwidth voiced sound marks
    {0x10800, 0x10FFF},  // historic right-to-left scripts
    {0x1E800, 0x1EFFF},  // Adlam and other right-to-left scripts
    {0x1F1E6, 0x1F1FF},  // regional indicators, paired into flags
    {0x1F3FB, 0x1F3FF},  // skin tones
    {0xE0020, 0xE007F},  // tags
};

// Combining marks below this stand on no base of another script; the
// common Latin, Greek and Cyrillic text never reaches the search.
constexpr char32_t FIRST_MARK = 0x0300;

bool Is_Mark(hb_unicode_funcs_t *const funcs, const char32_t code) {
  switch (hb_unicode_general_category(funcs, code)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK: return true;
    default: return false;
  }
}

// The ideographs and Hangul syllables, the bulk of CJK text: no mark,
// joiner or right-to-left letter among them.
constexpr char32_t FIRST_HANGUL_SYLLABLE = 0xAC00;
constexpr char32_t LAST_HANGUL_SYLLABLE = 0xD7A3;
constexpr Code_range UNSHAPED_BLOCKS[] = {{0x3400, 0x9FFF}, {FIRST_HANGUL_SYLLABLE, LAST_HANGUL_SYLLABLE}};

bool Needs_Shaping(hb_unicode_funcs_t *const funcs, const char32_t code) {
  if (code < FIRST_MARK) {
    return false;
  }
  for (const Code_range &range : UNSHAPED_BLOCKS) {
    if (code >= range.first && code <= range.last) {
      return false;
    }
  }
  for (const Code_range &range : SHAPED_BLOCKS) {
    if (code >= range.first && code <= range.last) {
      return true;
    }
  }
  return Is_Mark(funcs, code);
}

// Characters common to scripts (spaces, digits, punctuation) and marks take
// the script of the letter before them, or at the start of the line of the
// first letter after them.
std::vector<hb_script_t> Scripts_Of(const std::wstring_view line) {
  hb_unicode_funcs_t *const funcs = hb_unicode_funcs_get_default();
  std::vector<hb_script_t> scripts(line.size(), HB_SCRIPT_COMMON);
  hb_script_t last = HB_SCRIPT_COMMON;
  for (size_t i = 0; i < line.size(); ++i) {
    const hb_script_t script = hb_unicode_script(funcs, static_cast<hb_codepoint_t>(line[i]));
    if (script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN) {
      last = script;
    }
    scripts[i] = last;
  }
  const auto first = std::find_if(scripts.begin(), scripts.end(),
                                  [](const hb_script_t script) { return script != HB_SCRIPT_COMMON; });
  if (first != scripts.end()) {
    std::fill(scripts.begin(), first, *first);
  }
  return scripts;
}

// Levels after the line's rules: whitespace at the end of the line goes
// back to the paragraph's level.
std::vector<FriBidiLevel> Levels_Of(const std::wstring_view line) {
  std::vector<FriBidiChar> text(line.begin(), line.end());
  const auto length = static_cast<FriBidiStrIndex>(text.size());
  std::vector<FriBidiCharType> types(text.size());
  std::vector<FriBidiBracketType> brackets(text.size());
  std::vector<FriBidiLevel> levels(text.size(), 0);
  fribidi_get_bidi_types(text.data(), length, types.data());
  fribidi_get_bracket_types(text.data(), length, types.data(), brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_ON;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data()) == 0) {
    std::fill(levels.begin(), levels.end(), 0);
    return levels;
  }
  const FriBidiLevel paragraph = FRIBIDI_DIR_TO_LEVEL(direction);
  for (size_t i = text.size(); i > 0; --i) {
    const FriBidiCharType type = types[i - 1];
    if (!FRIBIDI_IS_EXPLICIT_OR_BN_OR_WS(type) && !FRIBIDI_IS_ISOLATE(type)) {
      break;
    }
    levels[i - 1] = paragraph;
  }
  return levels;
}

// Reverses every sequence of runs at each level from the highest down to
// the lowest odd one.
void Order_For_Display(std::vector<Run> &runs) {
  if (runs.empty()) {
    return;
  }
  uint8_t highest = 0;
  uint8_t lowestOdd = 255;
  for (const Run &run : runs) {
    highest = std::max(highest, run.level);
    if (run.Right_To_Left()) {
      lowestOdd = std::min(lowestOdd, run.level);
    }
  }
  for (int level = highest; level >= lowestOdd && level > 0; --level) {
    for (size_t i = 0; i < runs.size();) {
      if (runs[i].level < level) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < runs.size() && runs[end].level >= level) {
        ++end;
      }
      std::reverse(runs.begin() + static_cast<ptrdiff_t>(i), runs.begin() + static_cast<ptrdiff_t>(end));
      i = end;
    }
  }
}

}  // namespace

bool Needs_Shaping(const std::wstring_view line) {
  hb_unicode_funcs_t *funcs = nullptr;
  for (const wchar_t character : line) {
    const auto code = static_cast<char32_t>(character);
    if (code < FIRST_MARK) {
      continue;
    }
    if (funcs == nullptr) {
      funcs = hb_unicode_funcs_get_default();
    }
    if (Needs_Shaping(funcs, code)) {
      return true;
    }
  }
  return false;
}

bool Backspace_Takes_Last_Character(const char32_t clusterStart) {
  if (clusterStart >= FIRST_HANGUL_SYLLABLE && clusterStart <= LAST_HANGUL_SYLLABLE) {
    return false;
  }
  switch (hb_unicode_script(hb_unicode_funcs_get_default(), clusterStart)) {
    case HB_SCRIPT_LATIN:
    case HB_SCRIPT_GREEK:
    case HB_SCRIPT_CYRILLIC:
    case HB_SCRIPT_HIRAGANA:
    case HB_SCRIPT_KATAKANA:
    case HB_SCRIPT_COMMON: return false;
    default: return true;
  }
}

std::vector<Run> Visual_Runs(const std::wstring_view line) {
  std::vector<Run> runs;
  if (line.empty()) {
    return runs;
  }
  const std::vector<FriBidiLevel> levels = Levels_Of(line);
  const std::vector<hb_script_t> scripts = Scripts_Of(line);
  for (size_t i = 0; i < line.size(); ++i) {
    const auto level = static_cast<uint8_t>(levels[i]);
    const auto script = static_cast<uint32_t>(scripts[i]);
    if (runs.empty() || runs.back().level != level || runs.back().script != script) {
      runs.push_back(Run{i, i + 1, level, script});
    } else {
      runs.back().end = i + 1;
    }
  }
  Order_For_Display(runs);
  return runs;
}

}  // namespace Text_runs
