#pragma once

#include <cstdint>

// One change of one item, applied by the objects that carry items.
struct Item_Change {
  enum Operation : int32_t {
    REDUCE = 1,
    INCREASE = 2,
    REPLACE = 3,
    SCALE = 4,
  };

  int32_t operation = REPLACE;
  int16_t item = -1;
  float amount = 0.0f;
};
