#pragma once

#include <cmath>
#include <set>

class Server_Physical_Object;

// When idle bodies next play their idle animation. One schedule serves the
// game: each tick it plays the idle animation of every body that is due
// and books the body again after a random pause, so that idle units
// fidget now and then, and alike on every client, which hears of each
// play through the body's animation message.
class Idle_Animation_Schedule {
 public:
  struct Entry {
    // Seconds of server game time.
    float due = 0.0f;
    Server_Physical_Object *object = nullptr;
  };
  // Earliest first; a time that is no number never comes, so it goes last.
  struct Earlier {
    bool operator()(const Entry &a, const Entry &b) const {
      return a.due < b.due || (std::isnan(b.due) && !std::isnan(a.due));
    }
  };
  using Entries = std::multiset<Entry, Earlier>;
  // Where a body stands in the schedule; the body keeps it.
  struct Place {
    Entries::iterator at;
    bool scheduled = false;
  };

  static Idle_Animation_Schedule &Instance();

  // A body already booked keeps its time.
  void Schedule_Idle(Server_Physical_Object &object, float due);
  // Books the body after a random pause when it can fidget at all: its
  // blueprint allows idle animations and its look has one.
  void Start_Idle_Schedule(Server_Physical_Object &object);
  void Unschedule_Idle(Server_Physical_Object &object);
  static bool Is_Scheduled(const Server_Physical_Object &object);
  // Plays what is due by the server's present time.
  void Update_Idle_Animations();
  const Entries &Booked() const { return entries; }

 private:
  Entries entries;
};
