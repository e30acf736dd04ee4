#pragma once

#include "core/Vec2.h"

#include <vector>

class Server_Movable;

// One spot each for a group sent to one point: free spots on rings around
// the target, then the pairing that keeps the longest walk short. The
// destinations come out in the movables' order. Every movable's own claim
// is released; the caller's orders claim the spots they walk to.
void Plan_Group_Move(const std::vector<Server_Movable *> &movables, const Vec2<float> &target,
                     std::vector<Vec2<float>> &destinations);
