/*
 * Passes the world matrix's translation to position_changed before the node itself is drawn;
 * without a camera it just draws.
 */
#include "v/Structures/Node_position_tracker.h"

#include "v/Structures/Camera.h"
#include "v/Structures/Render_context.h"

void Node_position_tracker::render(Render_context &context) {
  if (context.camera == nullptr) {
    Scene_node::render(context);
    return;
  }
  const Matrix3x4_template<float> &top = context.camera->Stacks().World().Top();
  position_changed({top.m[0][3], top.m[1][3], top.m[2][3]}, context);
  Scene_node::render(context);
}
