#pragma once

#include "tools/qvgen/Image_Manifest.h"

#include <string>
#include <vector>

class Bitmap;

// Draws the generator's placeholder images into four-byte bitmaps with
// alpha. Transparent pixels are 0 in every channel, so flattening them into
// a palette gives black. Every result depends only on the entry: the same
// manifest makes the same bytes on every build.
class Image_Painter {
 public:
  // A stem of a tab strip, in pixels (right and bottom past the last), with
  // the caption it wears.
  struct Tab {
    uint32_t left, top, right, bottom;
    std::string caption;
  };
  // A tab strip is split into equal columns, one per '/'-separated part of
  // its label; each part that is not empty has a stem in its column, inset
  // by a tenth of the column's shorter side. Empty for other kinds.
  static std::vector<Tab> Tabs_Of(const Image_Manifest_Entry &entry);

  // The entry's kind at its size in its colour. Labels are the Label_Painter's.
  static void Paint(const Image_Manifest_Entry &entry, Bitmap &bitmap);
  // A button's twins: lit a third of the way towards white, and the grey of
  // its luminance. Alpha is kept.
  static void Highlight(Bitmap &bitmap);
  static void Grey_Out(Bitmap &bitmap);
};
