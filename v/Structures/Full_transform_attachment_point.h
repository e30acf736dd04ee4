#pragma once

#include "v/Structures/Hierarchical_attachment_point.h"

// Carries its objects with the whole transform of the point: position,
// rotation and scale.
class Full_transform_attachment_point : public Hierarchical_attachment_point {
 public:
  using Hierarchical_attachment_point::Hierarchical_attachment_point;
};
