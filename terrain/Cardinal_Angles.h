#pragma once

// Whether a facing points along one of the four grid directions: the angle
// is exactly that direction or strictly within 0.5 rad of it. Angles are not
// wrapped first, so 2 pi is near none of them.
bool Angle_Near_Zero(float angle);
bool Angle_Near_Half_Pi(float angle);
bool Angle_Near_Pi(float angle);
bool Angle_Near_Three_Half_Pi(float angle);
// Both angles near the same one of the four directions.
bool Angles_Same_Cardinal(float a, float b);
