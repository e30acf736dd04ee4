#pragma once

#include <array>
#include <cstdint>
#include <string>

class CPwRenderer;
class Draw_context;
class Sprite;
struct Font_reference;
struct Shown_Object;

// The information panel in the bottom-left corner: the hit points of the
// object the player looks at beside a heart, a military unit's experience
// as an arc of bars, and icons of what the object's sort deals in.
class Info_Panel {
 public:
  enum Icon : int8_t { NO_ICON = -1, HEART, CHICKEN, TREE, COIN, PIETY, SHIELD, SWORD, TRADE_GOODS, BOW, ROCK, ICON_COUNT };
  static constexpr int32_t BAR_COUNT = 16;
  static constexpr size_t SLOT_COUNT = 4;
  // The icons' column and their tops, in screen fractions.
  static constexpr float SLOT_LEFT = 0.024375f;
  static constexpr float SLOT_WIDTH = 0.01f;
  static constexpr float SLOT_TOPS[SLOT_COUNT] = {0.8508333f, 0.8733333f, 0.8983333f, 0.9233333f};

  // What the panel shows of one object.
  struct Content {
    // "value/capacity" of the hit points, or of a building's structural
    // integrity; empty without a capacity.
    std::wstring hitPoints;
    // Experience bars lit, 0 for anything but a military character.
    int32_t bars = 0;
    std::array<Icon, SLOT_COUNT> slots{NO_ICON, NO_ICON, NO_ICON, NO_ICON};
  };
  static Content Content_Of(const Shown_Object &shown);

  void Load(CPwRenderer &renderer);
  void Free(CPwRenderer &renderer);
  // numberFont: the font for the hit points on small screens, else null to
  // keep the context's.
  void Draw(Draw_context &context, const Shown_Object &shown, Font_reference *numberFont) const;

 private:
  std::array<Sprite *, ICON_COUNT> icons{};
  std::array<Sprite *, BAR_COUNT> bars{};
};
