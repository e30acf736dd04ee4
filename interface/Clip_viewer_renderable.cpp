/*
 * Draws a model with both of the context's times held at the cap once time passes it, then
 * restores them for later drawing.
 */
#include "interface/Clip_viewer_renderable.h"

#include "v/Structures/Render_context.h"

void Clip_viewer_renderable::render(Render_context &context) {
  if (context.time <= timeCap) {
    Renderable::render(context);
    return;
  }
  const uint32_t time = context.time;
  const uint32_t animationTime = context.animationTime;
  context.time = timeCap;
  context.animationTime = timeCap;
  Renderable::render(context);
  context.time = time;
  context.animationTime = animationTime;
}
