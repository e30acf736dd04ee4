/*
 * Converts a pitch and heading in radians to and from a 16-bit code, one byte each, by truncating
 * to 255ths of a turn.
 */
#include "v/Structures/Directional.h"

#include <cmath>

namespace {

constexpr double DOUBLE_TWO_PI = 6.283185307179586;

int64_t Steps(const float angle) {
  // fmod keeps the sign of the angle; the quotient is truncated toward zero.
  return static_cast<int64_t>(std::fmod(static_cast<double>(angle), DOUBLE_TWO_PI) * (1.0 / DOUBLE_TWO_PI) * 255.0);
}

}  // namespace

uint16_t Directional::Pack_Angles() const {
  const int64_t p = Steps(pitch) & 0xFF;
  // Left unmasked, so a negative heading borrows: pitch 5 and heading -1 steps give 5 * 256 - 1 =
  // 0x04FF.
  const int64_t h = Steps(heading);
  return static_cast<uint16_t>((p * 256 + h) & 0xFFFF);
}

void Directional::Unpack_Angles(const uint16_t code) {
  constexpr float STEP = 0.003921569f;
  constexpr float FULL_TURN = 6.2831855f;
  pitch = static_cast<float>((code >> 8) & 0xFF) * STEP * FULL_TURN;
  heading = static_cast<float>(code & 0xFF) * STEP * FULL_TURN;
  if (pitch >= FULL_TURN) {
    pitch = 0.0f;
  }
}
