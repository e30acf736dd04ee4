#pragma once

#include "tools/qvgen/Image_Manifest.h"

class Bitmap;

// Draws the generator's placeholder images into four-byte bitmaps with
// alpha. Transparent pixels are 0 in every channel, so flattening them into
// a palette gives black. Every result depends only on the entry: the same
// manifest makes the same bytes on every build.
class Image_Painter {
 public:
  // The entry's kind at its size in its colour. Labels are the Label_Painter's.
  static void Paint(const Image_Manifest_Entry &entry, Bitmap &bitmap);
  // A button's twins: lit a third of the way towards white, and the grey of
  // its luminance. Alpha is kept.
  static void Highlight(Bitmap &bitmap);
  static void Grey_Out(Bitmap &bitmap);
};
