#include "v/Structures/Ground_scene_node.h"

#include "v/Structures/Render_context.h"

void Ground_scene_node::render(Render_context &context) {
  Ground_scene_node *const outer = context.landscapeNode;
  context.landscapeNode = this;
  Ordered_scene_node::render(context);
  context.landscapeNode = outer;
}
