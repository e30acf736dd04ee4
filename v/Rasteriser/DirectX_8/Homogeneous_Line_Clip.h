#pragma once

#include "core/Vec4.h"
#include "v/Rasteriser/DirectX_8/Colour.h"

// One end of a line in clip space (x, y, z, w) with its colour.
struct Clip_Space_Point {
  Vec4<float> position;
  Colour colour;
};

// Cuts the segment to the view volume -w <= x <= w, -w <= y <= w, 0 <= z,
// w >= 0, moving an outside end onto each plane it crosses and blending its
// colour by the same fraction. There is no far plane: a segment still
// reaching past z = w after the cuts is dropped whole. False when nothing of
// the segment is left.
bool Clip_Homogeneous_Line(Clip_Space_Point &a, Clip_Space_Point &b);
