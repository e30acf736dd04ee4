#include "tools/qvgen/Image_Painter.h"

#include "tools/qvgen/Stock_Picture_Painter.h"
#include "v/Structures/Bitmap.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t PAINTER_OPAQUE = 0xFF000000u;

Colour Opaque(const uint32_t rgb) { return Colour(PAINTER_OPAQUE | (rgb & 0xFFFFFFu)); }

// Each channel times numerator / 255.
uint32_t Scale(const uint32_t rgb, const uint32_t numerator) {
  const uint32_t r = ((rgb >> 16) & 0xFF) * numerator / 255;
  const uint32_t g = ((rgb >> 8) & 0xFF) * numerator / 255;
  const uint32_t b = (rgb & 0xFF) * numerator / 255;
  return (r << 16) | (g << 8) | b;
}

// Each channel moved towards white by 1 / divisor of the way.
uint32_t Lighten(const uint32_t rgb, const uint32_t divisor) {
  uint32_t result = 0;
  for (uint32_t shift = 0; shift <= 16; shift += 8) {
    const uint32_t channel = (rgb >> shift) & 0xFF;
    result |= (channel + (255 - channel) / divisor) << shift;
  }
  return result;
}

// A border a tenth (bevels) or an eighth (frames) of the shorter side, at
// least one pixel.
uint32_t Border(const Bitmap &bitmap, const uint32_t fraction) {
  return std::max<uint32_t>(1, std::min(bitmap.Get_Width(), bitmap.Get_Height()) / fraction);
}

void Paint_Solid(Bitmap &bitmap, const uint32_t rgb) {
  for (uint32_t y = 0; y < bitmap.Get_Height(); ++y) {
    for (uint32_t x = 0; x < bitmap.Get_Width(); ++x) {
      bitmap.Set_Pixel(x, y, Opaque(rgb));
    }
  }
}

void Painter_Paint_Frame(Bitmap &bitmap, const uint32_t rgb) {
  const uint32_t border = Border(bitmap, 8);
  const uint32_t w = bitmap.Get_Width();
  const uint32_t h = bitmap.Get_Height();
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      const bool edge = x < border || y < border || x >= w - border || y >= h - border;
      bitmap.Set_Pixel(x, y, edge ? Opaque(rgb) : Colour(0));
    }
  }
}

// Pixel centres in doubled coordinates keep the disc test exact and
// symmetric for even and odd sides alike.
void Paint_Icon(Bitmap &bitmap, const uint32_t rgb) {
  const int64_t w = bitmap.Get_Width();
  const int64_t h = bitmap.Get_Height();
  const int64_t diameter = std::min(w, h);
  for (int64_t y = 0; y < h; ++y) {
    for (int64_t x = 0; x < w; ++x) {
      const int64_t dx = 2 * x + 1 - w;
      const int64_t dy = 2 * y + 1 - h;
      const bool inside = dx * dx + dy * dy <= diameter * diameter;
      bitmap.Set_Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y), inside ? Opaque(rgb) : Colour(0));
    }
  }
}

// A particle's puff: the alpha falls with the square of the distance left
// to the rim, so that overlapping puffs blend without visible edges.
void Paint_Soft(Bitmap &bitmap, const uint32_t rgb) {
  const int64_t w = bitmap.Get_Width();
  const int64_t h = bitmap.Get_Height();
  const double diameter = static_cast<double>(std::min(w, h));
  for (int64_t y = 0; y < h; ++y) {
    for (int64_t x = 0; x < w; ++x) {
      const double dx = static_cast<double>(2 * x + 1 - w);
      const double dy = static_cast<double>(2 * y + 1 - h);
      const double left = 1.0 - std::sqrt(dx * dx + dy * dy) / diameter;
      const auto alpha = left > 0.0 ? static_cast<uint32_t>(std::lround(255.0 * left * left)) : 0u;
      bitmap.Set_Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                       alpha == 0 ? Colour(0) : Colour(alpha << 24 | (rgb & 0xFFFFFFu)));
    }
  }
}

// An arrow head whose tip is the top-left pixel, where the pointer's click
// lands: its left edge runs straight down, its right edge at 45 degrees, its
// base joins them; a dark rim keeps it visible on light ground.
void Paint_Pointer(Bitmap &bitmap, const uint32_t rgb) {
  constexpr double RIM = 1.5;
  const double w = static_cast<double>(bitmap.Get_Width());
  const double h = static_cast<double>(bitmap.Get_Height());
  // The corners: the tip (0, 0), the foot of the left edge (0, a) and the
  // end of the diagonal (b, b).
  const double a = 0.8 * h;
  const double b = std::min(0.55 * w, 0.55 * h);
  // The base's inward normal, for the distance of a point above it.
  const double baseX = b;
  const double baseY = b - a;
  const double baseLength = std::sqrt(baseX * baseX + baseY * baseY);
  for (uint32_t y = 0; y < bitmap.Get_Height(); ++y) {
    for (uint32_t x = 0; x < bitmap.Get_Width(); ++x) {
      const double px = static_cast<double>(x) + 0.5;
      const double py = static_cast<double>(y) + 0.5;
      const double toLeft = px;
      const double toDiagonal = (py - px) / std::sqrt(2.0);
      // Positive on the tip's side of the line from (0, a) to (b, b).
      const double toBase = ((px - 0.0) * -baseY + (py - a) * baseX) / baseLength * -1.0;
      const double inside = std::min({toLeft, toDiagonal, toBase});
      if (inside < 0.0) {
        bitmap.Set_Pixel(x, y, Colour(0));
      } else {
        const bool rim = inside < RIM || (x == 0 && y == 0);
        bitmap.Set_Pixel(x, y, Opaque(rim ? Scale(rgb, 40) : rgb));
      }
    }
  }
}

// One mark of a ring laid on the ground: a line a tenth of the height thick
// (at least two pixels) along the middle, its edges smoothed over a pixel
// and its ends fading over a quarter of the width. The outermost pixels
// stay clear: the ground samples a mark's texture past its own rectangle,
// where an opaque edge pixel would be drawn again.
void Paint_Dash(Bitmap &bitmap, const uint32_t rgb) {
  const double w = static_cast<double>(bitmap.Get_Width());
  const double h = static_cast<double>(bitmap.Get_Height());
  const double halfThickness = std::max(1.0, h / 20.0);
  const double fade = std::max(1.0, (w - 2.0) / 4.0);
  for (uint32_t y = 0; y < bitmap.Get_Height(); ++y) {
    for (uint32_t x = 0; x < bitmap.Get_Width(); ++x) {
      const bool edge = x == 0 || y == 0 || x + 1 == bitmap.Get_Width() || y + 1 == bitmap.Get_Height();
      const double px = static_cast<double>(x) + 0.5;
      const double py = static_cast<double>(y) + 0.5;
      const double across = std::clamp(halfThickness + 0.5 - std::abs(py - h / 2.0), 0.0, 1.0);
      const double along = std::clamp(std::min(px - 1.0, w - 1.0 - px) / fade, 0.0, 1.0);
      const auto alpha = edge ? 0u : static_cast<uint32_t>(std::lround(255.0 * across * along));
      bitmap.Set_Pixel(x, y, alpha == 0 ? Colour(0) : Colour(alpha << 24 | (rgb & 0xFFFFFFu)));
    }
  }
}

void Paint_Bar(Bitmap &bitmap, const uint32_t rgb) {
  const uint32_t h = bitmap.Get_Height();
  const uint32_t last = std::max<uint32_t>(1, h - 1);
  for (uint32_t y = 0; y < h; ++y) {
    // Full colour on the top row down to 5/8 of it on the bottom one.
    const Colour row = Opaque(Scale(rgb, 255 - 96 * y / last));
    for (uint32_t x = 0; x < bitmap.Get_Width(); ++x) {
      bitmap.Set_Pixel(x, y, row);
    }
  }
}

// A ring a quarter of its radius thick, its outer edge two pixels inside
// the shorter sides, or a ring just inside that for the inner one. The
// rim stays clear: a picture laid on the ground is stretched past its edge
// with its edge pixels. The share is lit clockwise from the top, as a
// clock's hand turns; the rest stays a dark, half-clear shade so that an
// empty gauge still shows where it stands.
void Paint_Gauge(Bitmap &bitmap, const Image_Manifest_Entry &entry) {
  constexpr double TWO_PI = 6.283185307179586;
  const int64_t w = bitmap.Get_Width();
  const int64_t h = bitmap.Get_Height();
  // Diameters in doubled pixels.
  const int64_t full = std::max<int64_t>(0, std::min(w, h) - 4);
  const int64_t outer = entry.innerRing ? full * 3 / 4 : full;
  const int64_t inner = entry.innerRing ? full / 2 : full * 3 / 4;
  const uint32_t rgb = entry.rgb;
  const uint32_t numerator = entry.shareNumerator;
  const uint32_t denominator = entry.shareDenominator;
  const Colour dark(0x80000000u | Scale(rgb, 64));
  for (int64_t y = 0; y < h; ++y) {
    for (int64_t x = 0; x < w; ++x) {
      const int64_t dx = 2 * x + 1 - w;
      const int64_t dy = 2 * y + 1 - h;
      const int64_t distance = dx * dx + dy * dy;
      Colour pixel(0);
      if (distance <= outer * outer && distance >= inner * inner) {
        double turn = std::atan2(static_cast<double>(dx), static_cast<double>(-dy)) / TWO_PI;
        if (turn < 0.0) {
          turn += 1.0;
        }
        const bool lit = turn * static_cast<double>(denominator) < static_cast<double>(numerator);
        pixel = lit ? Opaque(rgb) : dark;
      }
      bitmap.Set_Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y), pixel);
    }
  }
}

// A bevelled stem filling the rectangle (right and bottom past the last).
void Paint_Bevelled(Bitmap &bitmap, const uint32_t rgb, const uint32_t left, const uint32_t top, const uint32_t right,
                    const uint32_t bottom) {
  const uint32_t w = right - left;
  const uint32_t h = bottom - top;
  const uint32_t bevel = std::max<uint32_t>(1, std::min(w, h) / 10);
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      const uint32_t toLit = std::min(x, y);
      const uint32_t toShaded = std::min(w - 1 - x, h - 1 - y);
      uint32_t colour = rgb;
      if (std::min(toLit, toShaded) < bevel) {
        colour = toLit < toShaded ? Lighten(rgb, 2) : Scale(rgb, 128);
      }
      bitmap.Set_Pixel(left + x, top + y, Opaque(colour));
    }
  }
}

void Paint_Button(Bitmap &bitmap, const uint32_t rgb) {
  Paint_Bevelled(bitmap, rgb, 0, 0, bitmap.Get_Width(), bitmap.Get_Height());
}

void Paint_Tabs(const Image_Manifest_Entry &entry, Bitmap &bitmap) {
  Paint_Solid(bitmap, Scale(entry.rgb, 128));
  for (const Image_Painter::Tab &tab : Image_Painter::Tabs_Of(entry)) {
    Paint_Bevelled(bitmap, entry.rgb, tab.left, tab.top, tab.right, tab.bottom);
  }
}

}  // namespace

void Image_Painter::Paint(const Image_Manifest_Entry &entry, Bitmap &bitmap) {
  bitmap.Allocate(entry.width, entry.height, Pixel_format::Colour_32(true));
  switch (entry.kind) {
    case Image_Manifest_Entry::SOLID:
      Paint_Solid(bitmap, entry.rgb);
      break;
    case Image_Manifest_Entry::FRAME:
      Painter_Paint_Frame(bitmap, entry.rgb);
      break;
    case Image_Manifest_Entry::ICON:
      Paint_Icon(bitmap, entry.rgb);
      break;
    case Image_Manifest_Entry::BAR:
      Paint_Bar(bitmap, entry.rgb);
      break;
    case Image_Manifest_Entry::BUTTON:
      Paint_Button(bitmap, entry.rgb);
      break;
    case Image_Manifest_Entry::SOFT:
      Paint_Soft(bitmap, entry.rgb);
      break;
    case Image_Manifest_Entry::POINTER:
      Paint_Pointer(bitmap, entry.rgb);
      break;
    case Image_Manifest_Entry::DASH:
      Paint_Dash(bitmap, entry.rgb);
      break;
    case Image_Manifest_Entry::TABS:
      Paint_Tabs(entry, bitmap);
      break;
    case Image_Manifest_Entry::GAUGE:
      Paint_Gauge(bitmap, entry);
      break;
    case Image_Manifest_Entry::STRIP:
      Painter_Paint_Frame(bitmap, entry.rgb);
      for (const Image_Manifest_Entry::Stock_Picture &picture : entry.pictures) {
        Stock_Picture_Painter::Paint(bitmap, picture.stock, picture.left, entry.Picture_Top(), entry.Picture_Width(),
                                     entry.Picture_Height());
      }
      break;
  }
}

std::vector<Image_Painter::Tab> Image_Painter::Tabs_Of(const Image_Manifest_Entry &entry) {
  std::vector<Tab> tabs;
  if (entry.kind != Image_Manifest_Entry::TABS) {
    return tabs;
  }
  std::vector<std::string> parts(1);
  for (const char c : entry.label) {
    if (c == '/') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  const auto columns = static_cast<uint32_t>(parts.size());
  for (uint32_t i = 0; i < columns; ++i) {
    const uint32_t left = entry.width * i / columns;
    const uint32_t right = entry.width * (i + 1) / columns;
    const uint32_t inset = std::min(right - left, entry.height) / 10;
    // A column too narrow for a stem inside its inset has none.
    if (parts[i].empty() || right - left <= 2 * inset || entry.height <= 2 * inset) {
      continue;
    }
    tabs.push_back({left + inset, inset, right - inset, entry.height - inset, parts[i]});
  }
  return tabs;
}

void Image_Painter::Highlight(Bitmap &bitmap) {
  for (uint32_t y = 0; y < bitmap.Get_Height(); ++y) {
    for (uint32_t x = 0; x < bitmap.Get_Width(); ++x) {
      const Colour pixel = bitmap.Get_Pixel(x, y);
      if (pixel.Get_Alpha() == 0) {
        continue;
      }
      const uint32_t rgb = Lighten(pixel.argb & 0xFFFFFFu, 3);
      bitmap.Set_Pixel(x, y, Colour((pixel.argb & PAINTER_OPAQUE) | rgb));
    }
  }
}

void Image_Painter::Grey_Out(Bitmap &bitmap) {
  for (uint32_t y = 0; y < bitmap.Get_Height(); ++y) {
    for (uint32_t x = 0; x < bitmap.Get_Width(); ++x) {
      const Colour pixel = bitmap.Get_Pixel(x, y);
      if (pixel.Get_Alpha() == 0) {
        continue;
      }
      const uint32_t grey = (77u * pixel.Get_Red() + 150u * pixel.Get_Green() + 29u * pixel.Get_Blue()) >> 8;
      bitmap.Set_Pixel(x, y, Colour((pixel.argb & PAINTER_OPAQUE) | (grey << 16) | (grey << 8) | grey));
    }
  }
}
