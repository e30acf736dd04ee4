#pragma once

#include "v/Structures/Renderable.h"

#include <cstdint>

// A model that turns about its vertical axis at a steady rate, its heading
// taken from the frame's clock, so that it turns the same however often it
// is drawn.
class Rotating_renderable : public Renderable {
 public:
  explicit Rotating_renderable(float turnsPerSecond) : turnsPerSecond(turnsPerSecond) {}

  void render(Render_context &context) override;

  // Radians about the vertical axis at that clock time, in [0, 2 pi).
  static float Heading_At(uint32_t time, float turnsPerSecond);
  float Turns_Per_Second() const { return turnsPerSecond; }

 private:
  float turnsPerSecond;
};
