#pragma once

#include "core/Vec2.h"

class Server_Movable_Instructor;

// A performer that has no movable of its own and walks through its members
// (an army): each member is sent on its own route with the task as its
// instructor, and the group has arrived when none of them walks for the
// task any longer.
class Walking_Group {
 public:
  virtual ~Walking_Group() = default;

  // Sends every member that can walk to a place at the destination, facing
  // along the direction when one is given; false when none could set off.
  virtual bool Walk_Members(const Vec2<float> &destination, const Vec2<float> *finalDirection,
                            Server_Movable_Instructor *instructor) = 0;
  // Any member follows a route (its instructor set, no path still sought).
  virtual bool Is_Moving() const = 0;
  // Any member still walks, or waits for its path, for the instructor.
  virtual bool Walked_By(const Server_Movable_Instructor *instructor) const = 0;
  // Stops the members walking for the instructor.
  virtual void Stop_Members(const Server_Movable_Instructor *instructor) = 0;
};
