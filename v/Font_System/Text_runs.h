#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// How a line of text is split for shaping: into runs of one direction and
// one script, put in the order they are shown in by the Unicode
// bidirectional algorithm. The text itself stays in the order it is kept.
namespace Text_runs {

struct Run {
  size_t start = 0;
  size_t end = 0;
  // The embedding level: odd runs read right to left.
  uint8_t level = 0;
  // The script as the shaper names it (an ISO 15924 tag).
  uint32_t script = 0;

  bool Right_To_Left() const { return (level & 1) != 0; }
};

// False when every character of the line is drawn as it is, one glyph
// after the other from left to right: no character reads right to left,
// joins or is reordered, and none is a mark over another.
bool Needs_Shaping(std::wstring_view line);

// Whether Backspace after a cluster that starts with the character takes
// only the cluster's last character, as typists of scripts whose clusters
// are typed part by part (a consonant, a virama, a vowel sign) expect,
// rather than the whole cluster: a Latin, Greek or Cyrillic letter with
// its accents, a kana with its sound mark, a Hangul syllable and an emoji
// sequence (the symbols common to all scripts) go whole.
bool Backspace_Takes_Last_Character(char32_t clusterStart);

// The runs of the line from left to right as shown. The paragraph's
// direction is that of its first letter with one (left to right without).
std::vector<Run> Visual_Runs(std::wstring_view line);

}  // namespace Text_runs
