#pragma once

#include <cstdint>
#include <string>

// What the hosting session asks of a level's player object when it gives a
// human player a seat: the level's player object implements it.
class Network_Player_Object {
 public:
  virtual ~Network_Player_Object() = default;
  // The level's player slot number of this player object.
  virtual int32_t Player_Slot() const = 0;
  // The name of the human player who takes the seat.
  virtual void Set_Player_Name(const std::wstring &name) = 0;
  // Ends the object once.
  virtual void Terminate() = 0;
  // Its human player left the session: the object ends as one whose player
  // went, which the level's rules may tell from a defeat.
  virtual void Leave() { Terminate(); }
};
