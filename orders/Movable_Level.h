#pragma once

class Destination_Claim_List;
class Moving_List;

// The running level as its movables see it: where they claim the spots they
// mean to stop at, and the list of those following a route. The level
// answers it.
class Movable_Level {
 public:
  // Where the level's movables mean to stop.
  virtual Destination_Claim_List &Claim_List() = 0;
  // The movables following a route, re-checked when the terrain changes.
  virtual Moving_List &Moving_Movables() = 0;

  // The level the game's roles name as the running one; null while none
  // runs.
  static Movable_Level *Current();

 protected:
  ~Movable_Level() = default;
};
