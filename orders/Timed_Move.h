#pragma once

#include "core/Vec2.h"
#include "orders/Move_Command.h"

#include <limits>

// A move command played between two server times: the body is at the
// command's point at the fraction of the time gone by. Both the server's
// bodies and their replicas play moves of this form.
struct Timed_Move {
  // The end time of a body at rest: nothing ends its move.
  static constexpr float OPEN_END = std::numeric_limits<float>::max();

  float startTime = 0.0f;
  float endTime = OPEN_END;
  Move_Command command;
  float radius = 0.0f;

  bool Is_Open() const { return endTime == OPEN_END; }
  // 0 before the start and while the end is open; a move of no duration
  // is whole from its time on.
  float Fraction_At(float time) const;
  void Position_At(float time, Vec2<float> &out) const;
  // False (out unchanged) where the command has no direction.
  bool Direction_At(float time, Vec2<float> &out) const;
  // Ends the move at the time, keeping the command's part before it; an
  // open move keeps nothing but its start, a move of no duration all.
  void Cut_At(float time);

  // A rest at a point from a time.
  static Timed_Move Rest(float time, Vec2<float> point, float radius);
};

// Bodies and their replicas never leave the running landscape's playable
// box; its maximum itself lies outside. Unchanged without a landscape.
Vec2<float> Clamped_To_Play_Area(Vec2<float> point);

// The heading of a body travelling along the direction: its angle from +x,
// taken in [0, 2pi), turned by a quarter.
float Travel_Facing(Vec2<float> direction);
