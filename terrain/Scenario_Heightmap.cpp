#include "terrain/Scenario_Heightmap.h"

#include "core/Path_Utilities.h"
#include "terrain/Map_Box_Log.h"
#include "terrain/Map_Path.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

const char *const NOTICE_TITLE = "Something you need to know";

// For each target pixel along one axis, the source pixels under it and how
// much of each it covers, in units of 1 / to of a source pixel so that the
// weights are exact: every target covers `from` units in all.
struct Span {
  uint32_t first = 0;
  std::vector<uint32_t> weights;
};

std::vector<Span> Spans(const uint32_t from, const uint32_t to) {
  std::vector<Span> spans(to);
  for (uint32_t t = 0; t < to; ++t) {
    const uint64_t start = uint64_t{t} * from;
    const uint64_t end = start + from;
    Span &span = spans[t];
    span.first = static_cast<uint32_t>(start / to);
    for (uint64_t s = span.first; s * to < end; ++s) {
      const uint64_t overlap = std::min(end, (s + 1) * to) - std::max(start, s * to);
      span.weights.push_back(static_cast<uint32_t>(overlap));
    }
  }
  return spans;
}

// Heights are palette indices, so they are averaged as numbers (the nearest
// whole index) whatever colours the palette gives them: a flat map stays
// flat at its own height.
void Resample_Heights(Bitmap &image, const uint32_t width, const uint32_t height) {
  const std::vector<Span> across = Spans(image.Get_Width(), width);
  const std::vector<Span> down = Spans(image.Get_Height(), height);
  const uint64_t total = uint64_t{image.Get_Width()} * image.Get_Height();
  const std::vector<uint8_t> palette(image.Get_Palette().begin(), image.Get_Palette().end());
  Bitmap resized;
  if (!resized.Allocate(width, height, Pixel_format::Palettised(), palette)) {
    return;
  }
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      uint64_t sum = 0;
      for (size_t j = 0; j < down[y].weights.size(); ++j) {
        for (size_t i = 0; i < across[x].weights.size(); ++i) {
          const uint64_t weight = uint64_t{across[x].weights[i]} * down[y].weights[j];
          sum += weight * image.Get_Byte(across[x].first + static_cast<uint32_t>(i),
                                         down[y].first + static_cast<uint32_t>(j));
        }
      }
      resized.Set_Byte(x, y, static_cast<uint8_t>((2 * sum + total) / (2 * total)));
    }
  }
  image = std::move(resized);
}

// Only a palettised image holds heights; any other is refused after its
// size is checked, so its colours may be stretched as colours.
void Resample(Bitmap &image, const uint32_t width, const uint32_t height) {
  if (image.Get_Width() == width && image.Get_Height() == height) {
    return;
  }
  if (image.Get_Format().type == Pixel_format::PALETTISED && width <= Bitmap::MAX_SIDE && height <= Bitmap::MAX_SIDE) {
    Resample_Heights(image, width, height);
  } else {
    image.Resize(width, height);
  }
}

}  // namespace

Scenario_Heightmap::Scenario_Heightmap(const uint32_t width, const uint32_t height, const std::string &path,
                                       const int32_t version, const bool blank, Map_Box_Log &boxes)
    : expectedWidth(width + 1), expectedHeight(height + 1) {
  if (blank || !Load_Image(path, version, boxes)) {
    boxes.Show("SCENARIO HEIGHTMAP LOAD ERROR",
               "could not open file \"" + path + "\", so a blank one will be created");
    Make_Blank();
  }
}

bool Scenario_Heightmap::Load_Image(const std::string &path, const int32_t version, Map_Box_Log &boxes) {
  if (!Map_Path::Is_Inside_Data(path) || !image.Load(To_Wide_String(path))) {
    return false;
  }
  // Version 2 maps were drawn at any size and always stretched to fit.
  if (version == 2) {
    Resample(image, expectedWidth, expectedHeight);
  }
  if (image.Get_Width() + 1 == expectedWidth && image.Get_Height() + 1 == expectedHeight) {
    Resample(image, expectedWidth, expectedHeight);
    boxes.Show(NOTICE_TITLE,
               "the heightmap you supplied was too small by 1 pixel in X and Z\nso I've resized it for you,\n"
               "aren't I nice ;)");
  }
  const bool sized = image.Get_Width() == expectedWidth && image.Get_Height() == expectedHeight;
  if (sized && image.Get_Format().type == Pixel_format::PALETTISED) {
    return true;
  }
  if (sized) {
    boxes.Show(NOTICE_TITLE, "specified heightmap \"" + path + "\" is not in 256 palletised format!");
  } else {
    boxes.Show(NOTICE_TITLE, "specified heightmap \"" + path + "\" has different dimensions to the map");
  }
  image.Release();
  return false;
}

void Scenario_Heightmap::Make_Blank() {
  std::array<uint8_t, Bitmap::PALETTE_BYTES> grey{};
  for (size_t i = 0; i < 256; i++) {
    grey[i * 3] = grey[i * 3 + 1] = grey[i * 3 + 2] = static_cast<uint8_t>(i);
  }
  if (image.Allocate(expectedWidth, expectedHeight, Pixel_format::Palettised(), grey)) {
    image.Fill(0);
  }
}

uint8_t Scenario_Heightmap::Height_Index_At(const int64_t x, const int64_t y) const {
  if (x < 0 || y < 0 || x >= image.Get_Width() || y >= image.Get_Height()) {
    return 0;
  }
  return image.Get_Byte(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
}
