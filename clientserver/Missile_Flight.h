#pragma once

#include <cstdint>

// Where a missile is in its flight, as the game set's triggers read it. The
// missile kinds give it; see Server_Side_Object::Flight.
class Missile_Flight {
 public:
  // Flight states: in the air, then down on the floor.
  static constexpr uint8_t FLYING = 1;
  static constexpr uint8_t LANDED = 2;

  virtual uint8_t Flight_State() const = 0;
  // Whether the missile struck an object rather than the ground.
  virtual bool Has_Hit_Object() const = 0;

 protected:
  ~Missile_Flight() = default;
};
