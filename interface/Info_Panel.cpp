/*
 * Works out what the panel shows for a selected object and draws it at places given as fractions
 * of the screen. Content_Of sorts the object into kind flags and derives from them the hit point
 * text, the number of experience bars and the icon slots; Draw recomputes that content on each
 * call and paints it. Load must fill the sprite arrays before Draw uses them, and Free hands the
 * sprites back to the renderer.
 */
#include "interface/Info_Panel.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwRenderer.h"
#include "interface/Shown_Object.h"
#include "v/Structures/Draw_context.h"

#include <cwchar>
#include <string>

namespace {

using Info_Items = Well_Known_Item_Ids;

// Load puts entry i into icons[i], and Draw indexes icons by Icon value, so the order here must
// follow that enumeration. The assertion below checks only the count.
constexpr const char *ICON_FILES[] = {
    "Interface\\InGame\\Info Panel\\heart.tga",  "Interface\\InGame\\Info Panel\\chicken.tga",
    "Interface\\InGame\\Info Panel\\tree.tga",   "Interface\\InGame\\Info Panel\\coin.tga",
    "Interface\\InGame\\Info Panel\\piety.tga",  "Interface\\InGame\\Info Panel\\shield.tga",
    "Interface\\InGame\\Info Panel\\sword.tga",  "Interface\\InGame\\Info Panel\\Trade Goods.tga",
    "Interface\\InGame\\Info Panel\\bow.tga",    "Interface\\InGame\\Info Panel\\rock.tga",
};
static_assert(std::size(ICON_FILES) == Info_Panel::ICON_COUNT);

// Left, top, width and height of each experience bar as screen fractions:
// the bars bend in an arc round the bottom of the panel's portrait.
struct Bar_Place {
  float left;
  float top;
  float width;
  float height;
};
// Entry k is the place of the picture "bar k+1", so the places and the numbered files must stay in
// the same order.
constexpr Bar_Place BAR_PLACES[Info_Panel::BAR_COUNT] = {
    {0.03625f, 0.9458333f, 0.015625f, 0.02f},     {0.048125f, 0.9558333f, 0.01375f, 0.0175f},
    {0.06f, 0.9641667f, 0.0125f, 0.0158333f},     {0.073125f, 0.9675f, 0.01125f, 0.0141667f},
    {0.085f, 0.9666667f, 0.01f, 0.015f},          {0.095f, 0.9625f, 0.011875f, 0.0166667f},
    {0.105f, 0.9558333f, 0.013125f, 0.0166667f},  {0.11375f, 0.9466667f, 0.013125f, 0.0183333f},
    {0.12125f, 0.9358333f, 0.013125f, 0.0191667f}, {0.1275f, 0.925f, 0.0125f, 0.0166667f},
    {0.131875f, 0.9108333f, 0.0125f, 0.0175f},    {0.13625f, 0.8958333f, 0.009375f, 0.0158333f},
    {0.136875f, 0.8766667f, 0.00875f, 0.0175f},   {0.13375f, 0.8616667f, 0.01125f, 0.0166667f},
    {0.12875f, 0.8458333f, 0.0125f, 0.0175f},     {0.12125f, 0.8325f, 0.01375f, 0.0183333f},
};

// The sorts of object whose icons differ; the first that applies decides.
struct Kind_Flags {
  bool ranged = false;
  bool military = false;
  bool peasant = false;
  bool cartSansRider = false;
  bool cart = false;
  bool merchant = false;
  bool cog = false;
  bool dock = false;
  bool villageWood = false;
  bool palace = false;
  bool sacks[4] = {};  // food, wood, gold, stone
};

// Flags are read only for the matching sort of object, so the others keep their false defaults.
// Carts, merchants and the village wood are told by their exact name, so renaming one of them
// changes its icons.
Kind_Flags Flags_Of(const Shown_Object &shown) {
  Kind_Flags flags;
  if (shown.Is(Shown_Object::CHARACTER)) {
    flags.ranged = shown.Flag(Info_Items::WK_MISSILE_DAMAGE);
    flags.military = shown.Flag(Info_Items::WK_IM_A_MILITARY_UNIT);
    flags.peasant = shown.Flag(Info_Items::WK_I_AM_A_PEASANT);
    flags.cartSansRider = shown.name == "Cart sans Rider";
    flags.cart = shown.name == "Cart";
    flags.merchant = shown.name == "Merchant";
    flags.cog = shown.Flag(Info_Items::WK_I_AM_A_COG);
    flags.dock = shown.Flag(Info_Items::WK_I_AM_A_DOCK);
  } else if (shown.Is(Shown_Object::BUILDING)) {
    flags.villageWood = shown.name == "Village Wood";
    flags.palace = shown.Flag(Info_Items::WK_PALACE_BUILDING);
  } else if (shown.Is(Shown_Object::CONTAINER)) {
    // Same order as sackIcons in Slots_Of, which pairs the two by index.
    const Info_Items::Item sacks[] = {Info_Items::WK_I_AM_A_FOOD_SACK, Info_Items::WK_I_AM_A_WOOD_SACK,
                                      Info_Items::WK_I_AM_A_GOLD_SACK, Info_Items::WK_I_AM_A_STONE_SACK};
    for (size_t i = 0; i < std::size(sacks); ++i) {
      flags.sacks[i] = shown.Flag(sacks[i]);
    }
  }
  return flags;
}

std::array<Info_Panel::Icon, Info_Panel::SLOT_COUNT> Slots_Of(const Kind_Flags &flags) {
  using P = Info_Panel;
  // Tested before military, so a peasant that also counts as a military unit gets the resource
  // icons. Only peasants fill the fourth slot, with the rock.
  if (flags.peasant || flags.cart || flags.cartSansRider || flags.villageWood || flags.palace || flags.cog ||
      flags.dock) {
    return {P::CHICKEN, P::TREE, P::COIN, flags.peasant ? P::ROCK : P::NO_ICON};
  }
  if (flags.military) {
    return {P::SHIELD, P::SWORD, flags.ranged ? P::BOW : P::NO_ICON, P::NO_ICON};
  }
  if (flags.merchant) {
    return {P::COIN, P::TRADE_GOODS, P::NO_ICON, P::NO_ICON};
  }
  const P::Icon sackIcons[] = {P::CHICKEN, P::TREE, P::COIN, P::ROCK};
  for (size_t i = 0; i < std::size(sackIcons); ++i) {
    if (flags.sacks[i]) {
      return {sackIcons[i], P::NO_ICON, P::NO_ICON, P::NO_ICON};
    }
  }
  return {P::NO_ICON, P::NO_ICON, P::NO_ICON, P::NO_ICON};
}

// One bar per sixteenth of the maximum reached, the first even at none;
// all of them when there is no maximum.
int32_t Bars_Lit(const float experience, const float maximum) {
  // For 50 of 100, the eighth step asks for 43.75 and the ninth for exactly 50, so nine bars
  // light; the tenth would need 56.25. The last bar lights from 93.75 on. With a maximum of 0
  // every step asks for 0, so all the bars light, while a negative experience lights none.
  int32_t lit = 0;
  while (lit < Info_Panel::BAR_COUNT &&
         static_cast<float>(lit) / static_cast<float>(Info_Panel::BAR_COUNT) * maximum <= experience) {
    ++lit;
  }
  return lit;
}

}  // namespace

Info_Panel::Content Info_Panel::Content_Of(const Shown_Object &shown) {
  Content content;
  if (shown.Is(Shown_Object::CHARACTER) || shown.Is(Shown_Object::BUILDING)) {
    const bool character = shown.Is(Shown_Object::CHARACTER);
    const float value = shown.Item(character ? Info_Items::WK_HIT_POINTS : Info_Items::WK_STRUCTURAL_INTEGRITY);
    const float capacity =
        shown.Item(character ? Info_Items::WK_HIT_POINT_CAPACITY : Info_Items::WK_STRUCTURAL_INTEGRITY_CAPACITY);
    // Without a capacity the text stays empty, which is also what makes Draw leave out the heart.
    if (capacity > 0.0f) {
      wchar_t text[64];
      // The size is counted in wide characters, as swprintf expects, not in bytes. Values are
      // rounded to whole numbers, so 49.6 of 100 reads "50/100".
      std::swprintf(text, std::size(text), L"%.0f/%.0f", static_cast<double>(value), static_cast<double>(capacity));
      content.hitPoints = text;
    }
  }
  const Kind_Flags flags = Flags_Of(shown);
  // Depends on the military flag alone, so a military peasant shows experience bars beside its
  // resource icons.
  if (flags.military) {
    content.bars = Bars_Lit(shown.Item(Info_Items::WK_EXPERIENCE), shown.Item(Info_Items::WK_MAXIMUM_EXPERIENCE));
  }
  content.slots = Slots_Of(flags);
  return content;
}

void Info_Panel::Load(CPwRenderer &renderer) {
  for (size_t i = 0; i < icons.size(); ++i) {
    icons[i] = renderer.Load_Sprite(ICON_FILES[i]);
  }
  for (size_t i = 0; i < bars.size(); ++i) {
    // The files are numbered from 1, the array from 0.
    bars[i] = renderer.Load_Sprite("Interface\\InGame\\Info Panel\\bar " + std::to_string(i + 1) + ".tga");
  }
}

void Info_Panel::Free(CPwRenderer &renderer) {
  for (Sprite *&sprite : icons) {
    if (sprite != nullptr) {
      renderer.Free_Sprite(sprite);
    }
  }
  for (Sprite *&sprite : bars) {
    if (sprite != nullptr) {
      renderer.Free_Sprite(sprite);
    }
  }
}

void Info_Panel::Draw(Draw_context &context, const Shown_Object &shown, Font_reference *const numberFont) const {
  const float width = static_cast<float>(context.Pixel_Width());
  const float height = static_cast<float>(context.Pixel_Height());
  const Content content = Content_Of(shown);
  if (!content.hitPoints.empty()) {
    // The texture call takes left, top, right and bottom edges in pixels, hence the sums of
    // position and size.
    CPwApplication::PwDrawTexture(0.07625f * width, 0.80583334f * height, (0.07625f + 0.00875f) * width,
                                  (0.80583334f + 0.0125f) * height, icons[HEART], context);
    // Without a number font the text uses whatever font the context already has. The font must be
    // set before measuring, or the centring below would rest on another font's width.
    if (numberFont != nullptr) {
      context.Set_Font(numberFont);
    }
    const std::wstring &text = content.hitPoints;
    float textWidth = 0.0f;
    float textHeight = 0.0f;
    context.Measure_Plain_Text(textWidth, textHeight, text);
    // The measured width is treated as a fraction of the screen, so it is scaled by the pixel
    // width too. The centre, 0.080625, is also the middle of the heart above. On a screen 800
    // wide, a text measuring 0.05 starts at 64.5 - 20 = 44.5, cut to 44.
    context.Print_Plain_Text(static_cast<int32_t>(0.080625f * width - 0.5f * textWidth * width),
                             static_cast<int32_t>(0.81916666f * height), text);
  }
  for (int32_t k = 0; k < content.bars; ++k) {
    const Bar_Place &place = BAR_PLACES[k];
    // On an 800 by 600 screen the first bar runs from 29 to 41.5 across and from 567.5 to 579.5
    // down.
    CPwApplication::PwDrawTexture(place.left * width, place.top * height, (place.left + place.width) * width,
                                  (place.top + place.height) * height, bars[static_cast<size_t>(k)], context);
  }
  for (size_t slot = 0; slot < SLOT_COUNT; ++slot) {
    // NO_ICON stands for an empty slot and must not be used to index icons.
    if (content.slots[slot] == NO_ICON) {
      continue;
    }
    CPwApplication::PwDrawTexture(SLOT_LEFT * width, SLOT_TOPS[slot] * height, (SLOT_LEFT + SLOT_WIDTH) * width,
                                  (SLOT_TOPS[slot] + 0.0175f) * height, icons[content.slots[slot]], context);
  }
}
