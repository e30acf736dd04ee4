#pragma once

#include "v/Structures/Hierarchy.h"

#include <cstdint>

struct Render_context;

// A node that draws: by default its children, in list order.
class Scene_node : public Hierarchy {
 public:
  explicit Scene_node(Kind kind = PLAIN) : Hierarchy(kind) {}

  virtual void render(Render_context &context);

  // Non-zero on the nodes a renderable makes for its model's attachment
  // points, so that it can find them again when the model changes.
  uint32_t attachmentMarker = 0;
};
