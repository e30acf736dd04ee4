#pragma once

#include "core/Vec3.h"

#include <cstdint>
#include <string>

// A labelled line of the developer view of associations, coloured from its
// start to its end (ARGB).
struct Association_Line {
  Vec3<float> from;
  Vec3<float> to;
  uint32_t fromColour;
  uint32_t toColour;
  std::string label;
};
