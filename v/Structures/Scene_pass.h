#pragma once

#include <cstdint>

class Scene_root;
class Viewport;

// Draws a scene's node tree through a viewport whose camera and driver
// viewport are already set for the frame.
class Scene_pass {
 public:
  // tag: the facade's frame counter, handed down to the nodes.
  static void Run(Scene_root &root, uint32_t time, Viewport &viewport, uint32_t tag);
};
