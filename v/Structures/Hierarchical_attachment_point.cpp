/*
 * Draws what hangs on an attachment point in the point's own space. The key comes from the running
 * animation or the rest pose, is combined with the current world matrix, passed through Adjusted
 * and pushed on the camera. Each successful push is matched by the pop after the children are
 * drawn.
 */
#include "v/Structures/Hierarchical_attachment_point.h"

#include "v/Structures/Animation.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Render_context.h"

Hierarchical_attachment_point::Hierarchical_attachment_point(const uint32_t index, const Attachment_key &restKey)
    : index(index), restKey(restKey) {
  attachmentMarker = 1;
}

void Hierarchical_attachment_point::render(Render_context &context) {
  if (Children().empty() || context.camera == nullptr) {
    return;
  }
  const Animation *const animation = context.animation;
  // An animation may have fewer tracks than the mesh has points: with 3 tracks, point 3 falls back
  // to its rest key.
  const bool tracked = animation != nullptr && index < animation->attachments.tracks.size();
  const Attachment_key key = tracked ? animation->attachments.Key_At(index, context.animationTime, context.playOnce == 0)
                                     : restKey;
  if (key.active == 0) {
    return;
  }
  // Too deep for the stacks: nothing on the point is drawn.
  if (!context.camera->Push(Adjusted(key.To_Matrix(context.camera->Stacks().World().Top())))) {
    return;
  }
  Scene_node::render(context);
  context.camera->Pop();
}
