#pragma once

#include "v/Structures/Scene_Viewer.h"

#include <cstdint>
#include <map>

// A player's replica as the objects it controls, and the objects it looks
// at, know it: its colour, its diplomacy, what it lends and keeps of their
// sight and looks. The players live above the objects and answer through
// this.
class Client_Owner : public Scene_Viewer {
 public:
  // Bit of Cheat_Flags: the player's objects keep their hit points.
  static constexpr uint32_t CHEAT_PROTECT_HEALTH = 1u << 1;

  // A foreign object whose sight the player shares: until the client's game
  // time passes the expiry (-1: for ever), within the radius.
  struct Sight_Grant {
    float expiry = -1.0f;
    int32_t radius = 0;
  };

  virtual int32_t Colour_Index() const = 0;
  virtual bool Is_Neutral() const = 0;
  // A baresark player's objects keep the colour they were made with.
  virtual bool Is_Baresark() const = 0;
  virtual uint32_t Cheat_Flags() const = 0;
  // The status on the game set's diplomatic ladder toward the other (0:
  // allied); the default status toward none.
  virtual int32_t Diplomatic_Status_Toward(const Client_Owner *other) const = 0;
  // By the network id of the object lending its sight.
  virtual const std::map<int32_t, Sight_Grant> &Sight_Grants() const = 0;
  // The objects this player sees in a disguise, by network id.
  virtual void Add_Disguised_Object(int32_t objectId) = 0;
  virtual void Remove_Disguised_Object(int32_t objectId) = 0;
  // Another's building this player has once seen drawn.
  virtual void Add_Discovered_Building(int32_t buildingId) = 0;
};
