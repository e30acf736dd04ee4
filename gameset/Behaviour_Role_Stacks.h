#pragma once

#include <vector>

class Server_Side_Object;

// The objects in whose name the running script acts, innermost last: the
// creating object while a creation runs its sequences on the new objects,
// the giver while an order is assigned through another, and the object
// that runs a named sequence while it runs. The behaviour actions push and
// pop them around the work they do.
struct Behaviour_Role_Stacks {
  static inline std::vector<Server_Side_Object *> Creator_Stack;
  static inline std::vector<Server_Side_Object *> Order_Giver_Stack;
  static inline std::vector<Server_Side_Object *> Sequence_Executor_Stack;
};
