#pragma once

#include <cstdint>

class Safe_Referencer;

// One record of a safe reference: who holds it and where in the holder's
// source it was taken. The file name is the holder's own __FILE__, so it
// outlives the record.
struct Back_Reference {
  Safe_Referencer *holder = nullptr;
  int32_t sourceLine = 0;
  const char *sourceFile = nullptr;
};
