#include "interface/Resource_Strip.h"

#include "v/Structures/Draw_context.h"

#include <cmath>
#include <cwchar>
#include <iterator>

namespace {

using Strip_Items = Well_Known_Item_Ids;

// Left edge of each field's text on the top panel, a fraction of the
// screen width, in the order of Resource_Strip::Field.
constexpr float STRIP_TEXT_LEFT[Resource_Strip::FIELD_COUNT] = {
    0.7314453125f, 0.8212890625f, 0.912109375f, 0.5693359375f, 0.658203125f, 0.658203125f,
};
constexpr float STRIP_TEXT_TOP = 0.0182291667f;
// The total population stands under the population.
constexpr float STRIP_TOTAL_TOP = 0.0403645833f;

constexpr Strip_Items::Item STRIP_ITEMS[Resource_Strip::FIELD_COUNT] = {
    Strip_Items::WK_FOOD,  Strip_Items::WK_WOOD,             Strip_Items::WK_GOLD,
    Strip_Items::WK_STONE, Strip_Items::WK_POPULATION_COUNT, Strip_Items::WK_TOTAL_POPULATION_COUNT,
};

// The stretch of the panel that names a stock, as screen-width fractions,
// open at both ends; the strip's band is open too.
struct Tooltip_Span {
  float left;
  float right;
  const wchar_t *key;
};
constexpr Tooltip_Span STRIP_TOOLTIPS[] = {
    {0.5654296875f, 0.6298828125f, L"RESOURCE_STONE"}, {0.6552734375f, 0.69921875f, L"RESOURCE_POPULATION"},
    {0.7255859375f, 0.7900390625f, L"RESOURCE_FOOD"},  {0.8154296875f, 0.8798828125f, L"RESOURCE_WOOD"},
    {0.9052734375f, 0.970703125f, L"RESOURCE_GOLD"},
};
constexpr float STRIP_BAND_TOP = 0.015625f;
constexpr float STRIP_BAND_BOTTOM = 0.05859375f;

}  // namespace

Resource_Strip::Texts Resource_Strip::Texts_Of(const Item_Reader &playerItems) {
  Texts texts;
  for (size_t i = 0; i < FIELD_COUNT; ++i) {
    double value = std::floor(static_cast<double>(playerItems(STRIP_ITEMS[i])));
    const bool stock = i != POPULATION && i != TOTAL_POPULATION;
    // Also -0, which would print with its sign.
    if (stock && !(value > 0.0)) {
      value = 0.0;
    }
    wchar_t text[64];
    std::swprintf(text, std::size(text), L"%.0f", value);
    texts[i] = text;
  }
  return texts;
}

const wchar_t *Resource_Strip::Tooltip_Key_At(const float x, const float y) {
  if (!(y > STRIP_BAND_TOP && y < STRIP_BAND_BOTTOM)) {
    return nullptr;
  }
  for (const Tooltip_Span &span : STRIP_TOOLTIPS) {
    if (x > span.left && x < span.right) {
      return span.key;
    }
  }
  return nullptr;
}

void Resource_Strip::Draw(Draw_context &context, const Texts &texts, Font_reference *const numberFont) {
  const float width = static_cast<float>(context.Pixel_Width());
  const float height = static_cast<float>(context.Pixel_Height());
  if (numberFont != nullptr) {
    context.Set_Font(numberFont);
  }
  for (size_t i = 0; i < FIELD_COUNT; ++i) {
    const float top = i == TOTAL_POPULATION ? STRIP_TOTAL_TOP : STRIP_TEXT_TOP;
    context.Print_Plain_Text(static_cast<int32_t>(STRIP_TEXT_LEFT[i] * width), static_cast<int32_t>(top * height),
                             texts[i]);
  }
}
