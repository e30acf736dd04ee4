#pragma once

#include <cstdint>
#include <vector>

class Client_Side_Object;
class Server_Side_Object;

// What the role finders read from subsystems that build on the game set:
// the levels, the players' users, the order targets under test, the
// current task's target, a missile's collision subject, the game window's
// selection and pointer, and the level's players and aliases. Each answers null while its subsystem has
// nothing to say; the defaults here are those of a process with no level,
// no order under test and no game window. The application installs the
// world's own sources.
class Finder_Role_Sources {
 public:
  virtual ~Finder_Role_Sources() = default;

  virtual Server_Side_Object *Current_Server_Level() { return nullptr; }
  virtual Client_Side_Object *Current_Client_Level() { return nullptr; }
  virtual Server_Side_Object *User_Of(Server_Side_Object &) { return nullptr; }
  virtual Client_Side_Object *User_Of(Client_Side_Object &) { return nullptr; }
  // The target of the order being tested, then of the order being started.
  virtual Server_Side_Object *Evaluated_Order_Target() { return nullptr; }
  virtual Server_Side_Object *Pending_Order_Target() { return nullptr; }
  virtual Client_Side_Object *Client_Evaluated_Order_Target() { return nullptr; }
  // Answers whether the object has an order processor at all, and its
  // current task's target (null when none).
  virtual bool Current_Task_Target(Server_Side_Object &, Server_Side_Object *&target) {
    target = nullptr;
    return false;
  }
  virtual Server_Side_Object *Collision_Subject(Server_Side_Object &) { return nullptr; }
  virtual Client_Side_Object *Object_Under_Pointer() { return nullptr; }
  virtual Client_Side_Object *Selection_Front() { return nullptr; }
  // The players of the current level in the level's order; none without
  // a level.
  virtual void Collect_Level_Players(std::vector<Server_Side_Object *> &) {}
  virtual void Collect_Level_Players(std::vector<Client_Side_Object *> &) {}
  // The members of an alias in the current level's alias registry, in the
  // registry's order; false when the alias has no member set.
  virtual bool Collect_Alias_Members(int32_t, std::vector<Server_Side_Object *> &) { return false; }
  virtual bool Collect_Alias_Members(int32_t, std::vector<Client_Side_Object *> &) { return false; }

  // The installed sources; null restores the defaults.
  static Finder_Role_Sources &Current() {
    static Finder_Role_Sources defaults;
    return installed != nullptr ? *installed : defaults;
  }
  static void Install(Finder_Role_Sources *sources) { installed = sources; }

 private:
  static inline Finder_Role_Sources *installed = nullptr;
};
