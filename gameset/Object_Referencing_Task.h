#pragma once

class Server_Side_Object;

// What the finders see of a task that holds its target object by a safe
// reference under its task category's reason: the object performing it.
// The tasks themselves belong to the orders, which build on the game set.
class Object_Referencing_Task {
 public:
  // Null when no object performs the task.
  virtual Server_Side_Object *Performer() const = 0;
  // Whether the task is being carried out now (not new, suspended or
  // finished).
  virtual bool Is_Active() const { return false; }

 protected:
  ~Object_Referencing_Task() = default;
};
