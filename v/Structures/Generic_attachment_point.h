#pragma once

#include "v/Structures/Hierarchical_attachment_point.h"

// A point of no known kind: it carries its objects with the whole transform,
// like a full-transform point.
class Generic_attachment_point : public Hierarchical_attachment_point {
 public:
  using Hierarchical_attachment_point::Hierarchical_attachment_point;
};
