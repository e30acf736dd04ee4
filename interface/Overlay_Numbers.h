#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Draw_context;
struct Font_reference;
struct Shown_Object;

// The numbers printed beside the information panel's icons for the object
// the player looks at: what a worker carries, a soldier's armour and blows
// with the bonus of its player's upgrades, a merchant's purse, a sack's
// load. The top of the screen's left edge is the building panel's.
class Overlay_Numbers {
 public:
  static constexpr int32_t ROW_COUNT = 4;

  struct Row {
    int32_t row;
    std::wstring text;
    bool operator==(const Row &) const = default;
  };
  static std::vector<Row> Rows_Of(const Shown_Object &shown);

  // Each row beside the panel's icon of the same row, in the font given.
  static void Draw(Draw_context &context, const Shown_Object &shown, Font_reference *font);
};
