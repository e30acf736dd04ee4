#pragma once

#include <cstdint>

class Safe_Reference_Target;
class Safe_Referencer;
class Server_Side_Object;
class Task_Blueprint;

// An object a task keeps hold of through a safe reference under the reason
// of the task's category, so that the object knows who works on it and the
// task hears when it goes. Without a game set, or for a category without a
// reason, nothing is held.
class Task_Held_Object {
 public:
  // The holder is the task itself; it must outlive the hold.
  explicit Task_Held_Object(Safe_Referencer &holder) : holder(holder) {}
  ~Task_Held_Object() { Drop(); }
  Task_Held_Object(const Task_Held_Object &) = delete;
  Task_Held_Object &operator=(const Task_Held_Object &) = delete;

  // Lets go of what was held first.
  void Hold(Server_Side_Object *object, const Task_Blueprint *blueprint);
  void Drop();
  Server_Side_Object *Get() const { return object; }
  // Whether a release names this hold.
  bool Is(const Safe_Reference_Target *released, int32_t releasedReason) const;

 private:
  Safe_Referencer &holder;
  Server_Side_Object *object = nullptr;
  int32_t reason = -1;
};
