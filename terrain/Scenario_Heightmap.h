#pragma once

#include "v/Structures/Bitmap.h"

#include <cstdint>
#include <string>

class Map_Box_Log;

// A map's heights: an 8-bit palettised image of (width + 1) x (height + 1)
// pixels whose palette index is the height, whatever colour it stands for.
// An image that cannot be used leaves a flat map, with a box saying why.
class Scenario_Heightmap {
 public:
  // width and height in tiles; version is the scenario's, as an integer.
  Scenario_Heightmap(uint32_t width, uint32_t height, const std::string &path, int32_t version, bool blank,
                     Map_Box_Log &boxes);

  // 0 outside the image.
  uint8_t Height_Index_At(int64_t x, int64_t y) const;
  const Bitmap &Image() const { return image; }

 private:
  bool Load_Image(const std::string &path, int32_t version, Map_Box_Log &boxes);
  void Make_Blank();

  Bitmap image;
  uint32_t expectedWidth;
  uint32_t expectedHeight;
};
