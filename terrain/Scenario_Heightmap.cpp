#include "terrain/Scenario_Heightmap.h"

#include "core/Path_Utilities.h"
#include "terrain/Map_Box_Log.h"
#include "terrain/Map_Path.h"

#include <array>

namespace {

const char *const NOTICE_TITLE = "Something you need to know";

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
    image.Resize(expectedWidth, expectedHeight);
  }
  if (image.Get_Width() + 1 == expectedWidth && image.Get_Height() + 1 == expectedHeight) {
    image.Resize(expectedWidth, expectedHeight);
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
