/*
 * Draws small stock pictures from formulas in a unit square, with v running downwards. Colour_At
 * picks the function for the stock, Paint samples it once for each pixel of the box, adds a dark
 * rim and copies what is not clear into the bitmap. A colour of 0 stands for clear throughout, so
 * a picture cannot use pure black.
 */
#include "tools/qvgen/Stock_Picture_Painter.h"

#include "v/Structures/Bitmap.h"

#include <cmath>
#include <vector>

namespace {

using Stock = Image_Manifest_Entry::Stock_Picture::Stock;

constexpr uint32_t RIM_RGB = 0x1E160C;

// Inside the ellipse centred at cx, cy with radii rx, ry, in the unit square.
bool In_Ellipse(const double u, const double v, const double cx, const double cy, const double rx, const double ry) {
  const double du = (u - cx) / rx;
  const double dv = (v - cy) / ry;
  return du * du + dv * dv <= 1.0;
}

// The picture's colour at u, v of its unit square (0 for clear).
uint32_t Apple(const double u, const double v) {
  // The tests run from front to back and the first hit wins: the leaf covers the stalk, and the
  // stalk the fruit.
  if (In_Ellipse(u, v, 0.66, 0.16, 0.16, 0.08)) {
    return 0x3C9A2E;  // the leaf
  }
  if (u > 0.47 && u < 0.55 && v > 0.08 && v < 0.3) {
    return 0x5A3A1A;  // the stalk
  }
  if (In_Ellipse(u, v, 0.5, 0.6, 0.4, 0.36)) {
    return In_Ellipse(u, v, 0.36, 0.48, 0.09, 0.09) ? 0xF08A7A : 0xC8281E;
  }
  return 0;
}

uint32_t Log(const double u, const double v) {
  // The cut face comes first, as it overlaps the right end of the trunk; the ellipse at 0.12
  // rounds off the left end.
  if (In_Ellipse(u, v, 0.78, 0.5, 0.14, 0.26)) {
    return In_Ellipse(u, v, 0.78, 0.5, 0.06, 0.12) ? 0x9A6A3A : 0xD8B07A;
  }
  if (u > 0.12 && u < 0.78 && v > 0.24 && v < 0.76) {
    return v < 0.4 ? 0x8A5A2A : 0x6A4220;
  }
  if (In_Ellipse(u, v, 0.12, 0.5, 0.1, 0.26)) {
    return 0x6A4220;
  }
  return 0;
}

uint32_t Coin(const double u, const double v) {
  if (!In_Ellipse(u, v, 0.5, 0.5, 0.42, 0.42)) {
    return 0;
  }
  // Past the first test, what lies outside the smaller circle is the coin's edge, a ring from 0.32
  // to 0.42.
  if (!In_Ellipse(u, v, 0.5, 0.5, 0.32, 0.32)) {
    return 0xC89A10;
  }
  return In_Ellipse(u, v, 0.4, 0.4, 0.1, 0.1) ? 0xFFF0A0 : 0xF0C830;
}

// Each sum cuts one corner. Along the top, at v = 0.2, the stone starts at u = 0.3 and not 0.12;
// near the bottom, at v = 0.86, it starts at 0.22.
uint32_t Block(const double u, const double v) {
  // A rough stone: a square with its corners cut.
  const bool inside = u > 0.12 && u < 0.88 && v > 0.2 && v < 0.86 && u + v > 0.5 && (1.0 - u) + v > 0.5 &&
                      u + (1.0 - v) > 0.36 && (1.0 - u) + (1.0 - v) > 0.36;
  if (!inside) {
    return 0;
  }
  return v < 0.42 ? 0xB8B8B0 : 0x88887E;
}

uint32_t Colour_At(const Stock stock, const double u, const double v) {
  switch (stock) {
    case Stock::FOOD:
      return Apple(u, v);
    case Stock::WOOD:
      return Log(u, v);
    case Stock::GOLD:
      return Coin(u, v);
    case Stock::STONE:
      return Block(u, v);
  }
  return 0;
}

}  // namespace

void Stock_Picture_Painter::Paint(Bitmap &bitmap, const Stock stock, const uint32_t left, const uint32_t top,
                                  const uint32_t width, const uint32_t height) {
  if (width == 0 || height == 0) {
    return;
  }
  // The picture at pixel centres, then a rim on every clear pixel beside a
  // painted one.
  std::vector<uint32_t> colours(static_cast<size_t>(width) * height);
  std::vector<bool> painted(colours.size());
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      // Half a pixel is added to sample at the centre: with a width of 16, x = 0 reads u =
      // 0.03125.
      const uint32_t rgb = Colour_At(stock, (x + 0.5) / width, (y + 0.5) / height);
      colours[static_cast<size_t>(y) * width + x] = rgb;
      painted[static_cast<size_t>(y) * width + x] = rgb != 0;
    }
  }
  // At x = 0 the caller's x - 1 wraps to 4294967295 as a uint32_t, and it is the test against
  // width that refuses it; y works the same way.
  const auto Painted = [&](const int64_t x, const int64_t y) {
    return x >= 0 && y >= 0 && x < width && y < height && painted[static_cast<size_t>(y) * width + x];
  };
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const size_t at = static_cast<size_t>(y) * width + x;
      // Asks painted and not colours, which gains rim pixels during this pass; otherwise each rim
      // pixel would turn its next clear neighbour into rim too. Diagonal neighbours do not count.
      if (!painted[at] && (Painted(x - 1, y) || Painted(x + 1, y) || Painted(x, y - 1) || Painted(x, y + 1))) {
        colours[at] = RIM_RGB;
      }
      // Whatever reaches past the right or bottom edge of the bitmap is left out.
      if (colours[at] != 0 && left + x < bitmap.Get_Width() && top + y < bitmap.Get_Height()) {
        bitmap.Set_Pixel(left + x, top + y, Colour(0xFF000000u | colours[at]));
      }
    }
  }
}
