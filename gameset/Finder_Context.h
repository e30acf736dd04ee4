#pragma once

#include <vector>

class Client_Side_Object;
class Server_Side_Object;

// The evaluation context that nested finder evaluations share. A named
// finder's evaluation pushes its context object for its duration, and an
// operation that judges objects one by one pushes the object being judged
// while its condition runs; the last element is the current one. Every
// push is undone before the pusher returns, so all four stacks are empty
// between top-level evaluations.
struct Finder_Context {
  static inline std::vector<Server_Side_Object *> Server_Finder_Context_Stack;
  static inline std::vector<Client_Side_Object *> Client_Finder_Context_Stack;
  static inline std::vector<Server_Side_Object *> Server_Candidate_Stack;
  static inline std::vector<Client_Side_Object *> Client_Candidate_Stack;
};

// Pushes an object on one of the stacks for the life of the guard.
template <typename Object>
class Finder_Stack_Push {
 public:
  Finder_Stack_Push(std::vector<Object *> &stack, Object *object) : stack(stack) { stack.push_back(object); }
  ~Finder_Stack_Push() { stack.pop_back(); }
  Finder_Stack_Push(const Finder_Stack_Push &) = delete;
  Finder_Stack_Push &operator=(const Finder_Stack_Push &) = delete;

 private:
  std::vector<Object *> &stack;
};

// The last element, or null when the stack is empty.
template <typename Object>
Object *Finder_Stack_Top(const std::vector<Object *> &stack) {
  return stack.empty() ? nullptr : stack.back();
}
