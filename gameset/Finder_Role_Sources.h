#pragma once

#include "core/Vec2.h"
#include "core/Vec3.h"

#include <cstdint>
#include <vector>

class Client_Side_Object;
class Order_Blueprint;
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

  // An object of the object lookup and where it stands: the lookup knows
  // the place, so a search by distance need not ask each object for it.
  struct Near_Object {
    Server_Side_Object *object;
    Vec3<float> position;
  };
  // The objects of the object lookup whose x lies within the distance of
  // the context's, in the lookup's order; false when the context is not in
  // the lookup.
  virtual bool Collect_Near(Server_Side_Object &, int32_t, std::vector<Near_Object> &) { return false; }
  // The connected passable region at a place; -1 off the map or without one.
  virtual int32_t Region_At(float, float) { return -1; }
  // Whether the object's active order is of the order category; false for
  // an object without orders.
  virtual bool Is_Doing_Order_Category(Server_Side_Object &, int32_t) { return false; }
  virtual bool Is_Doing_Order_Category(Client_Side_Object &, int32_t) { return false; }
  // Whether the current task of the active order is of the task category.
  virtual bool Is_Doing_Task_Category(Server_Side_Object &, int32_t) { return false; }
  // False for an object without orders; the blueprint of its active order
  // otherwise (null when it has none).
  virtual bool Active_Order_Blueprint(Server_Side_Object &, const Order_Blueprint *&blueprint) {
    blueprint = nullptr;
    return false;
  }
  // One player's status on the diplomatic ladder toward another.
  virtual int32_t Diplomatic_Status(Server_Side_Object &, Server_Side_Object &) { return 0; }
  virtual int32_t Diplomatic_Status(Client_Side_Object &, Client_Side_Object &) { return 0; }
  // The level's players less those that have left the game.
  virtual int32_t Players_Remaining_Server() { return 0; }
  virtual int32_t Players_Remaining_Client() { return 0; }
  virtual bool Is_Music_Playing(Server_Side_Object &) { return false; }
  virtual bool Is_Music_Playing(Client_Side_Object &) { return false; }
  // Whether the player's last command came from a right click.
  virtual bool Right_Click_Flag(Server_Side_Object &) { return false; }
  // While the local command panel handles a click on a command button:
  // which button it was.
  virtual bool Command_Panel_Click(bool) { return false; }
  // Where a character's movement has claimed its destination; false for
  // no character.
  virtual bool Claimed_Destination(Server_Side_Object &, Vec2<float> &) { return false; }
  // A building's spawn point; false for no building.
  virtual bool Spawn_Point(Server_Side_Object &, Vec2<float> &) { return false; }
  // The free place nearest to from where the character may stop, or with
  // towards the valid place nearest towards on the way from from; a
  // character inside a building asked from its own place starts from the
  // building's way out. False for no character.
  virtual bool Free_Place_For(Server_Side_Object &, const Vec2<float> &, const Vec2<float> *, bool, Vec2<float> &) {
    return false;
  }

  // The installed sources; null restores the defaults.
  static Finder_Role_Sources &Current() {
    static Finder_Role_Sources defaults;
    return installed != nullptr ? *installed : defaults;
  }
  static void Install(Finder_Role_Sources *sources) { installed = sources; }
  // Null while the defaults answer.
  static Finder_Role_Sources *Installed() { return installed; }

 private:
  static inline Finder_Role_Sources *installed = nullptr;
};
