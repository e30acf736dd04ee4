#include "orders/Timed_Move.h"

#include <algorithm>

float Timed_Move::Fraction_At(const float time) const {
  if (Is_Open() || endTime == startTime) {
    return 0.0f;
  }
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
