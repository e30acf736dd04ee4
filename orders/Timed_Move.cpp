/*
 * Turns a time into a fraction of the move, which the command then turns into a point or
 * direction. Cutting changes the command and the end time together, so later queries measure the
 * shortened move. Two free helpers bound points to the landscape and give headings.
 */
#include "orders/Timed_Move.h"

#include "terrain/Landscape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

float Timed_Move::Fraction_At(const float time) const {
  if (Is_Open()) {
    return 0.0f;
  }
  // A move of no duration (a body put somewhere else) is over once due.
  if (endTime == startTime) {
    return time < startTime ? 0.0f : 1.0f;
  }
  // From 10 to 14, time 11 gives 0.25; times outside the span clamp to its ends.
  return std::clamp((time - startTime) / (endTime - startTime), 0.0f, 1.0f);
}

void Timed_Move::Position_At(const float time, Vec2<float> &out) const {
  command.Get_Position(Fraction_At(time), out);
}

bool Timed_Move::Direction_At(const float time, Vec2<float> &out) const {
  return command.Get_Direction(Fraction_At(time), out);
}

void Timed_Move::Cut_At(const float time) {
  float fraction = 1.0f;
  if (Is_Open()) {
    fraction = 0.0f;
  } else if (endTime != startTime) {
    fraction = std::clamp((time - startTime) / (endTime - startTime), 0.0f, 1.0f);
  }
  // The fraction was measured against the old end time, so that is overwritten only afterwards.
  command.Cut_At(fraction, false);
  endTime = time;
}

Timed_Move Timed_Move::Rest(const float time, const Vec2<float> point, const float radius) {
  Timed_Move rest;
  rest.startTime = time;
  rest.endTime = OPEN_END;
  rest.command = Move_Command::Straight(point, point);
  rest.radius = radius;
  return rest;
}

Vec2<float> Clamped_To_Play_Area(const Vec2<float> point) {
  const Landscape *const ground = Landscape::Current();
  if (ground == nullptr) {
    return point;
  }
  const Landscape::Box &area = ground->Play_Area();
  const auto clamp = [](const float value, const float low, const float high) {
    if (value < low) {
      return low;
    }
    // With a high of 100, 100 becomes 99 but 99.5 stays.
    return value >= high ? high - 1.0f : value;
  };
  return {clamp(point.x, area.minX, area.maxX), clamp(point.y, area.minZ, area.maxZ)};
}

float Travel_Facing(const Vec2<float> direction) {
  constexpr float QUARTER = std::numbers::pi_v<float> / 2.0f;
  const float angle = std::atan2(direction.y, direction.x);
  // Not wrapped after the quarter turn: direction (0, -1) gives 3pi/2, then 2pi.
  return (angle < 0.0f ? angle + 2.0f * std::numbers::pi_v<float> : angle) + QUARTER;
}
