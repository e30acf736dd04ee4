#pragma once

// The one switch, shared by the server and the client of a process, by
// which the objects' finder-filter operations pass over disabled objects.
// It is on, except while the server player evaluates a finder for its
// client, who may ask about its disabled objects too; nothing else turns it
// off, so it has no setter.
class Finders_Exclude_Disabled {
 public:
  static bool Is_Set() { return set; }

  // Lets disabled objects match for the life of the guard, then turns the
  // switch on again.
  class Lifted {
   public:
    Lifted() { set = false; }
    ~Lifted() { set = true; }
    Lifted(const Lifted &) = delete;
    Lifted &operator=(const Lifted &) = delete;
  };

 private:
  static inline bool set = true;
};
