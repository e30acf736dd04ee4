#pragma once

// Angles are radians held as floats; these are the float values every angle
// routine compares and adds, so results agree wherever they are computed.
inline constexpr float Pi = 3.1415927f;
inline constexpr float Two_Pi = 6.2831855f;
inline constexpr float Half_Pi = 1.5707964f;
inline constexpr float Three_Half_Pi = 4.712389f;
