#pragma once

#include <cstdint>

class Client_Side_Object;

// An object finder as client objects meet it when they are offered as its
// candidates. The expressions subsystem implements it on its finders.
class Client_Object_Finder {
 public:
  virtual ~Client_Object_Finder() = default;

  // The finder's client-side test run with the object as its current
  // candidate, which it is for the duration of the test only; a value above
  // 0 accepts the object.
  virtual float Test_Candidate(Client_Side_Object &candidate) const = 0;
  // The class of object asked for (0 for any), by which groups choose
  // whether to answer for themselves or to ask their members.
  virtual int32_t Object_Class() const = 0;
  // Whether only the group's own members are asked, not theirs.
  virtual bool Immediate_Level() const = 0;
};
