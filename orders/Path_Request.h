#pragma once

#include <cstdint>

class Movable_Route;
class Server_Movable;

// One queued path request. Pooled; a request taken from the pool is as
// constructed.
struct Path_Request {
  // Result codes of both phases; the requester is told the tile code.
  static constexpr int32_t BUDGET_USED = 4;
  static constexpr int32_t NOT_STARTED = 5;
  static constexpr int32_t NO_PATH = 6;
  static constexpr int32_t BROKEN_REGION_PATH = 7;
  static constexpr int32_t FOUND = 8;
  static constexpr int32_t WALKED_DIRECTLY = 9;
  static constexpr int32_t DONE = 10;

  // The requester's route, borrowed; null once the request is cancelled.
  Movable_Route *route = nullptr;
  int32_t tileCode = NOT_STARTED;
  // Also 0 or 1 when the region search found no region at the start or the
  // destination.
  int32_t regionCode = NOT_STARTED;
  Server_Movable *requester = nullptr;
  // The region path of the current destination is in the route's legs.
  uint8_t regionPathTaken = 0;
};
