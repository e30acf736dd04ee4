#pragma once

#include "core/Vec2.h"
#include "orders/Move_Command.h"

#include <vector>

// One point a unit must pass, with the circle on which it turns there. The
// circle passes through the point: its centre lies radius x centre direction
// away from it.
struct Smoothing_Waypoint {
  float x = 0.0f;
  float z = 0.0f;
  Vec2<float> centreDirection = {0.0f, 0.0f};
  bool clockwise = false;
  // Used where the route arrives at the point, and where it leaves it.
  float firstRadius = 0.0f;
  float secondRadius = 0.0f;
  // The commands that leave this point; filled while smoothing.
  std::vector<Move_Command> commands;
  // Index of the waypoint those commands reach; -1 while there are none.
  int32_t joinedTo = -1;
};

// Appends the point unless it equals the last one.
void Append_Waypoint(std::vector<Smoothing_Waypoint> &waypoints, float x, float z);

struct Smoothing_Parameters {
  bool useTurnCircles = false;
  bool aimForward = true;
  bool aimBackward = true;
  float idealRadius = 0.0f;
  float minimumRadius = 0.001f;
  float pieceLength = 20.0f;
  bool limitSweeps = true;
  float minimumPiece = 0.1f;
  float sweepLimit = 3.9269907f;
  bool extraPass = false;
};

// Turns the waypoints into straight and arc commands appended to out: every
// corner gets a turning circle, consecutive circles are joined by common
// tangents, and waypoints that cannot be joined are dropped. A given start
// or final direction shapes the ends and is overwritten with the route's
// real direction there. False, with out untouched, when no route links the
// first waypoint to the last.
bool Smooth_Path(std::vector<Smoothing_Waypoint> &waypoints, std::vector<Move_Command> &out,
                 Vec2<float> *startDirection, Vec2<float> *finalDirection, const Smoothing_Parameters &parameters);

// Appends the command as pieces shorter than pieceLength (whole when it is
// 0); a NONE command or one of no length adds nothing.
void Append_Split_Command(std::vector<Move_Command> &list, const Move_Command &command, float pieceLength);
