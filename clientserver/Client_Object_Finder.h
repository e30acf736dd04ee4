#pragma once

class Client_Side_Object;

// An object finder as client objects meet it when they are offered as its
// candidates. The expressions subsystem implements it on its finders.
class Client_Object_Finder {
 public:
  virtual ~Client_Object_Finder() = default;

  // The finder's client-side test run with the object as its current
  // candidate, which it is for the duration of the test only; a value above
  // 0 accepts the object.
  virtual float Test_Candidate(Client_Side_Object &candidate) = 0;

  // Whether finders pass over disabled objects: on unless the server
  // player's command turns it off.
  static bool Skip_Disabled() { return skipDisabled; }
  static void Set_Skip_Disabled(const bool skip) { skipDisabled = skip; }

 private:
  static inline bool skipDisabled = true;
};
