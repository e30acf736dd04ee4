#pragma once

#include "core/Leak_tested.h"

#include <cstdint>

// Intrusive reference count. The creator holds the first reference; further
// holders add one with Add_Reference and give it back with Release. Main
// thread only: the count is a plain integer.
class Referenced_Object : public virtual Leak_tested {
 public:
  Referenced_Object() = default;
  Referenced_Object(const Referenced_Object &) = delete;
  Referenced_Object &operator=(const Referenced_Object &) = delete;
  virtual ~Referenced_Object() = default;

  void Add_Reference() { ++referenceCount; }
  // Destroys the object when the count falls to zero or below; nothing may
  // touch the object after a Release that could have been its last.
  void Release();
  int32_t Reference_Count() const { return referenceCount; }

 private:
  int32_t referenceCount = 1;
};
