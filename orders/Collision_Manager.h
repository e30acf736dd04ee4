#pragma once

#include "orders/Timed_Move.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class Server_Collidable;

// One scheduled move: the move as it was when scheduled, and the object's
// place in the manager's schedule.
struct Move_Schedule {
  Server_Collidable *object = nullptr;
  Timed_Move move;
  std::multimap<float, Server_Collidable *>::iterator entry;
};

// The level's clock of moves. It ends every move whose end time has passed,
// earliest first, so that a body starts its next move exactly where and
// when the previous one ended however long the tick was; then the level
// brings every moving body to its place of the moment.
class Collision_Manager {
 public:
  Collision_Manager() = default;
  Collision_Manager(const Collision_Manager &) = delete;
  Collision_Manager &operator=(const Collision_Manager &) = delete;
  // Bodies that outlive the manager keep their moves but are no longer
  // scheduled.
  ~Collision_Manager();

  // The running level's manager; new bodies take it. Null without a level.
  static Collision_Manager *Current();
  static void Set_Current(Collision_Manager *manager);

  // Schedules every changed move and ends the moves due before now, one at
  // a time, until nothing changes any more.
  void Update(float now);
  // Brings each moving body to where its move has it now, each at most
  // once, in schedule order. A body whose place reached other objects may
  // have made them leave the schedule or die: the walk steps over them and
  // goes on from where it was, so a tick costs one pass however many
  // bodies cross tiles.
  void Update_Positions(float now);

  void Mark_Dirty(Server_Collidable &object);
  // Takes the object off every list; it may be in the middle of dying.
  void Forget(Server_Collidable &object);
  // Drops the object's schedule record and takes it out of the schedule.
  void Unschedule(Server_Collidable &object);
  void Set_Registered(Server_Collidable &object, bool registered);

  // Earliest end first; bodies at rest last.
  const std::multimap<float, Server_Collidable *> &Schedule() const { return schedule; }
  const std::vector<Server_Collidable *> &Dirty() const { return dirty; }
  const std::set<Server_Collidable *> &Registered() const { return registered; }

 private:
  void Schedule_Move(Server_Collidable &object);
  // Ends the earliest move when it ended before now; true when one did.
  bool Fire_First(float now);

  std::multimap<float, Server_Collidable *> schedule;
  std::vector<Server_Collidable *> dirty;
  std::set<Server_Collidable *> registered;
  // Counts the position walks, so that each body knows whether this walk
  // has placed it already.
  uint32_t walk = 0;
  // While a walk runs: the next entry it visits, moved on by Unschedule
  // when that entry leaves the schedule under the walk.
  bool walking = false;
  std::multimap<float, Server_Collidable *>::iterator walkNext;
};
