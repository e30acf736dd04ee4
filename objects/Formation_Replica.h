#pragma once

class Client_Side_Object;

// A formation's replica as the objects below the players know it: the
// formations live above them and answer through this. A formation speaks
// and is heard through its leading member.
class Formation_Replica {
 public:
  virtual ~Formation_Replica() = default;

  // The first member; null for a formation without members.
  virtual Client_Side_Object *Leading_Member() const = 0;
};
