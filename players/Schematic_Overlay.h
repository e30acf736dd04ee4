#pragma once

#include "core/Vec3.h"

#include <cstdint>

class Client_Side_Object;
class Schematic_Registry;

// What the overlays of the player and its groups share: where a symbol of
// an object stands, the colour of its lines, and the arrows from a symbol
// to what it gathers.

// A symbol stands this far above the highest of what it gathers.
inline constexpr float OVERLAY_RAISE = 30.0f;
// Arrows start this far from the symbol and stop this far short of the
// member (a negative extension).
inline constexpr float ARROW_START_OFFSET = 8.0f;
inline constexpr float ARROW_END_EXTENSION = -8.0f;

// The object's place; false for an object without one.
bool Overlay_Place(Client_Side_Object &object, Vec3<float> &place);
// The colour (ARGB) of the player controlling the object; the first
// player's colour for an object without a controller.
uint32_t Controller_Colour(const Client_Side_Object &object);
// An arrow from the point to the member's place, in that colour, stands for
// the member in the registry. Nothing for a member without a place or when
// the arrow's model does not load.
void Register_Arrow(Schematic_Registry &registry, const Vec3<float> &from, Client_Side_Object &member, uint32_t colour);
// An arrow from the point to each symbol the group being drawn gathered,
// in the colour given, or in each symbol's controller's colour when
// colour is 0.
void Register_Group_Arrows(Schematic_Registry &registry, const Vec3<float> &from, uint32_t colour);
