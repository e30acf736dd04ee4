#pragma once

#include "core/Vec2.h"
#include "orders/Move_Command.h"

#include <cstdint>

class Server_Character;

// One stretch of a formation's route with the schedule its members keep:
// the first member to enter it fixes when the formation should be through.
struct Move_Segment {
  Move_Command command;
  // Distances along the whole route.
  float startDistance = 0.0f;
  float endDistance = 0.0f;
  float standardSpeed = 0.0f;
  // Game seconds.
  float completionTime = 0.0f;
  // The local y of the member that set the schedule.
  float completionY = 0.0f;
  uint16_t numberIn = 0;

  float Length() const { return endDistance - startDistance; }
  void Forget_Schedule() {
    standardSpeed = 0.0f;
    completionTime = 0.0f;
    completionY = 0.0f;
    numberIn = 0;
  }
};

// What a formation knows of one member: its slot, where it is on the route
// and what it is doing.
struct Formation_Member_Record {
  // Member movement states.
  static constexpr int32_t FORMING_UP = 2;
  static constexpr int32_t ON_ROUTE = 3;
  static constexpr int32_t ROUND_OBSTACLE = 4;
  static constexpr int32_t CATCHING_UP = 5;
  static constexpr int32_t WAITING = 6;
  static constexpr int32_t RETURNING = 7;
  static constexpr int32_t STOPPED = 8;
  static constexpr int32_t FORM_UP_RESUMED = 9;
  static constexpr int32_t DECIDING = 10;
  static constexpr int32_t TO_FREE_SPOT = 11;
  static constexpr int32_t NO_SEGMENT = -1;

  Server_Character *unit = nullptr;
  // The slot: sideways, along the facing (0 front rank, negative behind).
  float localX = 0.0f;
  float localY = 0.0f;
  int32_t frontRank = 0;
  // Index into the formation's segments, NO_SEGMENT for none.
  int32_t currentSegment = NO_SEGMENT;
  float progress = 0.0f;
  int32_t action = WAITING;
  // 0: no form-up move pending.
  float formUpSpeed = 0.0f;
  float movedStart = 0.0f;
  float movedExtent = 0.0f;
  bool leader = false;
  bool inFreeMotion = false;
  bool finishedFormUp = false;
  Vec2<float> catchUpTarget = {0.0f, 0.0f};
  float catchUpDistance = 0.0f;
};
