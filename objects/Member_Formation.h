#pragma once

class Server_Side_Object;

// A formation on the server as the characters in it know it: the
// formations live above the objects and answer through this.
class Member_Formation {
 public:
  virtual ~Member_Formation() = default;

  // Stops the member and hands it back to the formation's controller (its
  // player); without a controller the member simply leaves.
  virtual void Release_Unit(Server_Side_Object *unit) = 0;
  // A member was hit for that many hit points: shared out while formed up.
  virtual void Member_Damaged(Server_Side_Object &character, float amount) = 0;
};
