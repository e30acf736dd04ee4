#pragma once

#include "core/Box.h"
#include "core/Matrix3x4_template.h"
#include "core/Ray.h"

// Whether the world segment meets a model's box, the box given in the
// model's own axes and the model placed by world (rotation and position).
// fraction is where along the segment it first meets the box; startsInside
// says the segment begins within it. False when world cannot be inverted.
bool Segment_Hits_Placed_Box(const Matrix3x4_template<float> &world, const Box &box, const Ray &segment,
                             float &fraction, bool &startsInside);
