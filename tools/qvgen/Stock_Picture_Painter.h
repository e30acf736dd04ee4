#pragma once

#include "tools/qvgen/Image_Manifest.h"

#include <cstdint>

class Bitmap;

// Small pictures of the player's stocks for the top panel's strip: an apple
// for food, a log for wood, a coin for gold and a block for stone, each
// with a dark rim so that it reads over any ground. A picture is drawn in a square of its own, stretched to its box.
class Stock_Picture_Painter {
 public:
  // Into the box of left, top, width and height pixels; pixels the picture
  // leaves clear are not touched.
  static void Paint(Bitmap &bitmap, Image_Manifest_Entry::Stock_Picture::Stock stock, uint32_t left, uint32_t top,
                    uint32_t width, uint32_t height);
};
