/*
 * Takes contexts off the back and nulls destroyed ones in place, one entry per call, so an object
 * pushed twice needs two clears.
 */
#include "gameset/Running_Context_Stack.h"

Safe_Reference_Target *Running_Context_Stack::Pop() {
  if (entries.empty()) {
    return nullptr;
  }
  Safe_Reference_Target *const last = entries.back();
  entries.pop_back();
  return last;
}

bool Running_Context_Stack::Clear_First(const Safe_Reference_Target *const object) {
  for (Safe_Reference_Target *&entry : entries) {
    if (entry != nullptr && entry == object) {
      entry = nullptr;
      return true;
    }
  }
  return false;
}
