#pragma once

// Angles are radians held as floats; these are the float values every angle
// routine compares and adds, so results agree wherever they are computed.
inline constexpr float PI = 3.1415927f;
inline constexpr float TWO_PI = 6.2831855f;
inline constexpr float HALF_PI = 1.5707964f;
inline constexpr float THREE_HALF_PI = 4.712389f;
