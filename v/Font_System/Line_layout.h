#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Glyph;

// One line of text as it is shown: its glyphs from left to right, each
// with the character it stands for, and where the caret stands before
// each character of the line as it is kept (in the order it was typed).
struct Line_layout {
  struct Placed_glyph {
    // Borrowed from the font; valid until the font next meets a glyph.
    const Glyph *glyph = nullptr;
    // Where the glyph's image goes, from the line's top left.
    int32_t x = 0;
    int32_t y = 0;
    // The room the glyph takes on the line, for cutting a line to a width.
    int32_t pen_x = 0;
    int32_t advance = 0;
    // The first character of the cluster the glyph belongs to.
    size_t index = 0;
  };

  std::vector<Placed_glyph> glyphs;
  // One more than the line has characters: the caret's x before each
  // character, and after the last at the back.
  std::vector<int32_t> carets;
  // One per character of the line: true where a cluster starts, the
  // characters shown as one (a letter with its marks, a syllable, an emoji
  // sequence), which the caret steps over whole.
  std::vector<bool> cluster_starts;
  int32_t width = 0;
  // Scale the glyph images are drawn at.
  float scale_x = 1.0f;
  float scale_y = 1.0f;
  // The font draws its text at full opacity whatever the colour's alpha.
  bool opaque = false;
};
