#pragma once

#include <cstddef>
#include <vector>

class Safe_Reference_Target;

// The context objects of the guarded runs in progress, innermost last, kept
// as the targets of the safe references their runs hold on them. An
// entry is cleared, not removed, when its object is destroyed during the
// run, so that the run's own pop still finds its entry and knows that there
// is nothing left to release.
class Running_Context_Stack {
 public:
  void Push(Safe_Reference_Target *context) { entries.push_back(context); }
  // Removes the last entry and gives what it still holds: null when the
  // object was destroyed meanwhile.
  Safe_Reference_Target *Pop();
  // Clears the first entry from the bottom that holds the object; false
  // when none does.
  bool Clear_First(const Safe_Reference_Target *object);
  // The innermost entry: null when the stack is empty or its object was
  // destroyed during the run.
  Safe_Reference_Target *Top() const { return entries.empty() ? nullptr : entries.back(); }
  size_t Size() const { return entries.size(); }

 private:
  std::vector<Safe_Reference_Target *> entries;
};
