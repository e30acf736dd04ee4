#pragma once

#include <array>
#include <cstdint>
#include <vector>

class Server_Physical_Object;
class Server_Side_Object;
class Server_Spatial;

// Which bodies see which. A body whose blueprint takes part in sight keeps
// the bodies of other sides within its sight range and turns changes of
// that set into game events on both: one starts or stops seeing the other,
// the other is first seen or seen no more. Each body refreshes once every
// few ticks, the bodies spread evenly over the phases so that every tick
// does a like share of the work.
class Sight_Proximity {
 public:
  static constexpr int32_t EVENT_ON_SEEING_OBJECT = 6;
  static constexpr int32_t EVENT_ON_STOP_SEEING_OBJECT = 7;
  static constexpr int32_t EVENT_ON_FIRST_SEEN = 8;
  static constexpr int32_t EVENT_ON_NOT_SEEN_ANYMORE = 9;
  static constexpr uint8_t PHASES = 4;
  static constexpr uint8_t NO_PHASE = 255;
  // A sight range counts tiles of this many world units.
  static constexpr float TILE_UNITS = 5.0f;

  // Bodies in ascending network id (the address among equal ids), so that
  // the events of one refresh come in the same order in every run.
  using Object_Set = std::vector<Server_Physical_Object *>;
  static bool Precedes(const Server_Physical_Object *a, const Server_Physical_Object *b);

  // What each body holds: whom it sees, who sees it, its phase.
  struct Record {
    Object_Set sees;
    Object_Set seenBy;
    uint8_t phase = NO_PHASE;
  };

  // "Actual Sight Range" from the building's size and the blueprint's
  // equation, whichever is larger. Without an equation the item keeps the
  // value the body was given unless the building's size is larger; nothing
  // for a body without items.
  static void Recalculate_Sight_Range(Server_Physical_Object &object);
  // The bodies of other sides, not disabled, within the observer's sight
  // range in three dimensions; empty while the observer is not indexed.
  static void Gather_Objects_In_Range(Server_Physical_Object &observer, Object_Set &out);
  // Gathers anew and raises the events of every body that came or went.
  static void Update_Proximity(Server_Physical_Object &observer);
  // The tick's share: a body taking part gets a phase the first time and
  // refreshes when its phase is the current one.
  static void Update_Step(Server_Physical_Object &observer);
  // After a load: a receiving body sees what is in range again, without
  // events, and takes the next phase in turn.
  static void Restore(Server_Physical_Object &observer);
  // Before a load resolves its references: the body enters the object
  // lookup when it takes part in sight or is a building, so that restoring
  // finds what each body saw. Anything else is passed over.
  static void Index_Loaded(Server_Side_Object &object);
  // A body going away leaves every set without events and gives back its
  // phase.
  static void Forget(Server_Physical_Object &object);

  // The next phase becomes current; the game world calls it once a tick.
  static void Advance_Phase();
  static uint8_t Current_Phase();
  // How many bodies hold the phase.
  static int32_t Phase_Count(uint8_t phase);

 private:
  struct State {
    std::array<int32_t, PHASES> counts{};
    uint8_t restorePhase = 0;
    uint8_t currentPhase = 0;
    // One buffer for the candidates of every gathering.
    std::vector<Server_Spatial *> candidates;
  };
  static State &Shared();
  static void Enter(Server_Physical_Object &seen, Server_Physical_Object &observer);
  static void Leave(Server_Physical_Object &seen, Server_Physical_Object &observer);
};
