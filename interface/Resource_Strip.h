#pragma once

#include "gameset/Well_Known_Item_Ids.h"

#include <array>
#include <functional>
#include <string>

class Draw_context;
struct Font_reference;

// The local player's stocks along the top panel: food, wood, gold and
// stone, and the population over its total, each at its own place on the
// panel, with the tooltip that names the stock under the cursor.
class Resource_Strip {
 public:
  enum Field { FOOD, WOOD, GOLD, STONE, POPULATION, TOTAL_POPULATION, FIELD_COUNT };
  using Texts = std::array<std::wstring, FIELD_COUNT>;
  using Item_Reader = std::function<float(Well_Known_Item_Ids::Item)>;

  // Whole numbers rounded down; a stock in debt shows as none, while the
  // population counts are shown as they stand.
  static Texts Texts_Of(const Item_Reader &playerItems);
  // The string key of the stock under the cursor, given as screen
  // fractions; null away from the strip.
  static const wchar_t *Tooltip_Key_At(float x, float y);
  // numberFont: the font on small screens, else null to keep the context's.
  static void Draw(Draw_context &context, const Texts &texts, Font_reference *numberFont);
};
