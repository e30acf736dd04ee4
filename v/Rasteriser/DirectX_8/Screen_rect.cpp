/*
 * Converts a rectangle given in pixels or screen fractions to whole pixels. Sizes are settled
 * first, because a centre or far-edge anchor is moved back by the size to find the near edge.
 */
#include "v/Rasteriser/DirectX_8/Screen_rect.h"

#include <cmath>

namespace {

// A coordinate in pixels; a fraction is nudged by half a pixel's share so
// that fractions like 1/3 do not fall just short of the pixel they mean.
float Coordinate_In_Pixels(const float value, const bool inPixels, const uint32_t screenSize) {
  if (inPixels) {
    return value;
  }
  const float size = static_cast<float>(screenSize);
  // A third of 600 becomes 200 plus 1/1200, which still floors to 200 if the product lands
  // slightly low.
  return size * value + 1.0f / (2.0f * size);
}

// Saturates instead of overflowing, and takes NaN as 0.
int32_t To_Int32(const float value) {
  // The negated test also catches NaN, which fails every ordered comparison.
  if (!(value > -2147483648.0f)) {
    return value < 0.0f ? INT32_MIN : 0;
  }
  // As a float this literal rounds to 2147483648, the first value the cast could not hold.
  if (value >= 2147483647.0f) {
    return INT32_MAX;
  }
  return static_cast<int32_t>(value);
}

int32_t Size_In_Pixels(const float value, const bool inPixels, const uint32_t screenSize) {
  // Fractions round up: half of 641 gives 321.
  const float pixels = inPixels ? value : std::ceil(static_cast<float>(screenSize) * value);
  return pixels > 0.0f ? To_Int32(pixels) : 0;
}

int32_t Near_Edge(const float coordinate, const int32_t size, const bool isNearEdge, const bool isCentre) {
  // Centre wins when both anchor flags are set. The halving drops the remainder: centre 100 with
  // size 5 gives 98.
  if (isCentre) {
    return To_Int32(std::floor(coordinate - static_cast<float>(size / 2)));
  }
  if (isNearEdge) {
    return To_Int32(std::floor(coordinate));
  }
  return To_Int32(std::floor(coordinate - static_cast<float>(size)));
}

}  // namespace

Screen_rect Screen_rect::Full_Screen() {
  Screen_rect rect;
  rect.width = 1.0f;
  rect.height = 1.0f;
  rect.maxDepth = 1.0f;
  return rect;
}

bool Screen_rect::To_Pixels(const Screen_rect &rect, const uint32_t screenWidth, const uint32_t screenHeight,
                            int32_t &left, int32_t &top, int32_t &width, int32_t &height) {
  left = 0;
  top = 0;
  width = 0;
  height = 0;
  if ((rect.flags & HIDDEN) != 0) {
    return false;
  }
  const float x = Coordinate_In_Pixels(rect.x, (rect.flags & X_IN_PIXELS) != 0, screenWidth);
  const float y = Coordinate_In_Pixels(rect.y, (rect.flags & Y_IN_PIXELS) != 0, screenHeight);
  width = Size_In_Pixels(rect.width, (rect.flags & WIDTH_IN_PIXELS) != 0, screenWidth);
  height = Size_In_Pixels(rect.height, (rect.flags & HEIGHT_IN_PIXELS) != 0, screenHeight);
  left = Near_Edge(x, width, (rect.flags & X_IS_LEFT) != 0, (rect.flags & X_IS_CENTRE) != 0);
  top = Near_Edge(y, height, (rect.flags & Y_IS_TOP) != 0, (rect.flags & Y_IS_CENTRE) != 0);
  return width != 0 && height != 0;
}
