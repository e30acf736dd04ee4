#pragma once

#include "core/Vec3.h"

#include <cstdint>
#include <vector>

class Item_Bearer_Blueprint;
class Manifestor_Blueprint;
class Server_Side_Object;

// A player on the server as the objects it owns know it: its cheats, the
// towns and cities its objects join, and the objects it makes for them.
// The players live above the objects and answer through this.
class Server_Owner {
 public:
  // Bit of Cheat_Flags: packages do not reach the "Hit Points" and
  // "Structural Integrity" of the player's objects.
  static constexpr uint32_t CHEAT_PROTECT_HEALTH = 1u << 1;

  // A heading pair: pitch, then facing.
  struct Camera_Heading {
    float pitch = 0.0f;
    float facing = 0.0f;
  };

  virtual ~Server_Owner() = default;

  virtual uint32_t Cheat_Flags() const = 0;
  virtual const std::vector<Server_Side_Object *> &Towns() const = 0;
  virtual const std::vector<Server_Side_Object *> &Cities() const = 0;
  // The nearest town or city; the town on a tie.
  virtual Server_Side_Object *Find_Nearest_Settlement(const Vec3<float> &position) const = 0;
  // Null when the object refuses to join the player.
  virtual Server_Side_Object *Create_Owned_Object(Manifestor_Blueprint *blueprint, const Vec3<float> &position,
                                                  Camera_Heading heading) = 0;
  // A civic building just placed joins the city that holds its tile, which
  // grows under it or is founded; the player keeps it when no city does.
  virtual bool Join_Civic_Building(Server_Side_Object &building) = 0;
  // A wall or tower piece joins the city that holds its tile, else the
  // player.
  virtual bool Join_Wall_Building(Server_Side_Object &building) = 0;
  // Whether the player holds the cost of the blueprint now; the building
  // that makes one pays it, and is paid back when the making is cancelled.
  virtual bool Can_Afford(const Item_Bearer_Blueprint &blueprint) = 0;
  virtual void Deduct_Cost(const Item_Bearer_Blueprint &blueprint) = 0;
  virtual void Refund_Cost(const Item_Bearer_Blueprint &blueprint) = 0;
  // The player's status towards another on the game set's diplomatic
  // ladder, 0 the closest; null stands for no player.
  virtual int32_t Diplomatic_Status_Towards(const Server_Owner *other) const = 0;
};
