#pragma once

#include "core/Vec3.h"

#include <cstdint>
#include <string>
#include <vector>

class Object_Finder_Blueprint;
class Order_Assignment_Blueprint;
class Server_Order_Processor;
class Server_Side_Object;

// What the game set's object creations and order assignments need of the
// world built on the game set: the current level's network ids, the
// players' formations, the objects' bodies and their order queues. The
// players' subsystem installs its implementation where the program starts.
// Without one nothing is made and no order is given, and the developer
// trace says so.
class World_Making_Services {
 public:
  virtual ~World_Making_Services() = default;

  // The next network id of the current level; false without a level.
  virtual bool Take_Network_Id(int32_t &id) = 0;
  // Drops every order the object has queued; nothing for an object that
  // takes no orders.
  virtual void Cancel_All_Orders(Server_Side_Object &object) = 0;
  // A formation of the members under the parent, made by the player that
  // owns the context; null when no player owns it or the player refuses.
  virtual Server_Side_Object *Create_Formation(Server_Side_Object &context,
                                               const std::vector<Server_Side_Object *> &members, int32_t type,
                                               Server_Side_Object *parent) = 0;
  // Sets the body of an object being made down at the place: with the look
  // of the first object the finder finds from it (when given and bodied
  // too), and on the ground, whose height it writes into the place, unless
  // it is a missile, which keeps its height. False when the object has no
  // body, and the place is left as it is.
  virtual bool Set_Body_Down(Server_Side_Object &object, const Object_Finder_Blueprint *appearanceSource,
                             Vec3<float> &place) = 0;
  // Gives the assignment's order to the processor's object, when its queue
  // takes it.
  virtual void Assign_Order(const Order_Assignment_Blueprint &assignment, Server_Order_Processor &processor) = 0;

  // Tells the developer trace that a definition did nothing because no
  // implementation is installed.
  static void Trace_Missing(const char *kind, const std::string &name);

  // Null uninstalls; the caller keeps ownership.
  static void Install(World_Making_Services *services) { installed = services; }
  static World_Making_Services *Get() { return installed; }

 private:
  static inline World_Making_Services *installed = nullptr;
};
