#pragma once

#include "core/Vec3.h"

#include <cstdint>

class Server_Side_Object;

// How the objects of a player's world find the settlement that holds them:
// the nearest of the player's towns or cities, or a town founded for them.
// The holder passed to an object's Join is the player's city manager; a
// settlement that takes no members yet leaves the object with the manager.
namespace Settlement_Join {

enum Rule : int32_t {
  // The manager itself.
  MANAGER,
  NEAREST_TOWN,
  NEAREST_CITY,
  // The nearer of the nearest town and the nearest city; the town on a tie.
  NEAREST_SETTLEMENT,
};

// The settlement the rule picks among the manager's towns and cities for an
// object at that place; null for the manager itself or when it has none.
// Of settlements at one distance the earlier in the manager's list wins; a
// settlement with no place of its own is farther than any with one.
Server_Side_Object *Choose(Server_Side_Object &manager, Rule rule, const Vec3<float> &at);

// The settlement adopts the object; the manager does when there is none,
// and when the settlement refuses it (told once in the trace).
bool Adopt(Server_Side_Object &manager, Server_Side_Object *settlement, Server_Side_Object &object);

// A town of the game set's "New Town" blueprint, owned by the manager's
// player, at the place and heading; null without the blueprint or a player
// that can make it.
Server_Side_Object *Found_Town(Server_Side_Object &manager, const Vec3<float> &at, float pitch, float facing);

// Rule and founding together, as every kind joins: the town founded (when
// found is set) or the settlement the rule picks adopts the object.
bool Join(Server_Side_Object &manager, Rule rule, bool found, Server_Side_Object &object, const Vec3<float> &at,
          float pitch, float facing);

}  // namespace Settlement_Join
