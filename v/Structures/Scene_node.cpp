/*
 * Passes rendering down the tree, skipping children that are not scene nodes.
 */
#include "v/Structures/Scene_node.h"

void Scene_node::render(Render_context &context) {
  for (Hierarchy *const child : Children()) {
    if (auto *const node = dynamic_cast<Scene_node *>(child)) {
      node->render(context);
    }
  }
}
