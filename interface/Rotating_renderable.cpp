#include "interface/Rotating_renderable.h"

#include "v/Structures/Render_context.h"

#include <cmath>
#include <numbers>

float Rotating_renderable::Heading_At(const uint32_t time, const float turnsPerSecond) {
  // Whole turns are dropped before the angle is made, so that a game of
  // many hours turns as smoothly as its first minute.
  double turns = std::fmod(static_cast<double>(time) * 0.001 * static_cast<double>(turnsPerSecond), 1.0);
  if (turns < 0.0) {
    turns += 1.0;
  }
  return static_cast<float>(turns * 2.0 * std::numbers::pi);
}

void Rotating_renderable::render(Render_context &context) {
  const float angles[2] = {pitch, Heading_At(context.time, turnsPerSecond)};
  set_direction(angles);
  Renderable::render(context);
}
