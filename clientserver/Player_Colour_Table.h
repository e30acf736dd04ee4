#pragma once

#include <cstdint>

// The players' colours (0x00RRGGBB) by colour index. There are nine entries
// for eight players: index 8 repeats index 0, the colour of objects without
// a controller.
inline constexpr int32_t PLAYER_COLOUR_COUNT = 9;
inline constexpr uint32_t Player_Colour_Table[PLAYER_COLOUR_COUNT] = {
    0xA76F6F, 0x3030AE, 0xD1D319, 0xD52121, 0x49BC49, 0xB446B2, 0xFF5F03, 0x078B8D, 0xA76F6F,
};
// The neutral player's objects.
inline constexpr uint32_t Player_Colour_Grey = 0x202020;

// The least brightness (0.299 R + 0.587 G + 0.114 B, in thousandths of a
// channel step) of a player's colour written as text: the game writes names
// over its dark blue panels and the brown ground.
inline constexpr uint32_t PLAYER_TEXT_MIN_LUMA = 120000;

// A player's colour (0x00RRGGBB) as a name is written in it: a colour too
// dark to read there (the blue) is moved toward white until it is bright
// enough, keeping its hue; the others stay as they are.
constexpr uint32_t Readable_Player_Colour(const uint32_t rgb) {
  const uint32_t r = (rgb >> 16) & 0xFF;
  const uint32_t g = (rgb >> 8) & 0xFF;
  const uint32_t b = rgb & 0xFF;
  const uint32_t luma = 299 * r + 587 * g + 114 * b;
  if (luma >= PLAYER_TEXT_MIN_LUMA) {
    return rgb & 0xFFFFFFu;
  }
  // Every channel the same share of its way to white; rounded up, so that
  // the result reaches the least brightness.
  const uint32_t need = PLAYER_TEXT_MIN_LUMA - luma;
  const uint32_t room = 255000 - luma;
  const auto lift = [need, room](const uint32_t channel) { return channel + ((255 - channel) * need + room - 1) / room; };
  return (lift(r) << 16) | (lift(g) << 8) | lift(b);
}
