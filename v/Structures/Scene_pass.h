#pragma once

#include <cstdint>

class Scene_root;
class Viewport;
struct Render_context;
namespace Particle_system {
class Manager;
}

// Draws a scene's node tree through a viewport whose camera and driver
// viewport are already set for the frame.
class Scene_pass {
 public:
  // tag: the facade's frame counter, handed down to the nodes.
  // With a sky and the sky box on, the sky box is drawn round the eye at
  // the far end of the depth range: right after the opaque ground when the
  // scene has a landscape (which calls Draw_Pending_Sky), else first.
  // With a particle manager (borrowed) its particle pass follows the tree;
  // without one the scene draws no particles, though its generators still
  // emit.
  static void Run(Scene_root &root, uint32_t time, Viewport &viewport, uint32_t tag,
                  Particle_system::Manager *particles = nullptr);

  // Draws the sky box if the pass still holds it back; once a pass.
  static void Draw_Pending_Sky(Render_context &context);

 private:
  static void Draw_Sky_Box(Render_context &context);
};
