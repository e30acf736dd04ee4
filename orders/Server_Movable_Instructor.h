#pragma once

#include "core/Vec2.h"

#include <cstdint>

class Server_Movable;

// Whoever is in charge of a movable's route hears back through this: the
// outcome of a route search, arrival and blockage.
class Server_Movable_Instructor {
 public:
  virtual ~Server_Movable_Instructor() = default;

  // The end point is given only where the movable will really end.
  virtual void Route_Result(int32_t, const Vec2<float> *) {}
  virtual void Movement_Completed(Server_Movable *, float) {}
  virtual void Path_Blocked() = 0;
};
