#pragma once

#include "core/Safe_Referencer.h"

#include <cstddef>
#include <cstdint>
#include <deque>

class Server_Side_Object;
class Text_File_Manipulator;
class Text_File_Parser;
class Text_File_Writer;

// Keeps the bodies of the dead, oldest first, and deletes them through the
// server's destruction register once there are too many or they have lain
// long enough. The running level owns one (Current) and saves its list.
class Corpse_Manager : public Safe_Referencer {
 public:
  static constexpr int32_t KEYWORD_CORPSE_LIST = 46352134;
  // The server's settings: a battlefield keeps at most this many bodies,
  // each for this many game seconds.
  static constexpr int32_t DEFAULT_MAXIMUM_COUNT = 500;
  static constexpr float DEFAULT_DECAY_SECONDS = 50.0f;
  static constexpr size_t ENTRIES_PER_LINE = 50;

  struct Entry {
    float timeOfDeath;
    Server_Side_Object *object;
  };

  Corpse_Manager(int32_t maximumCount, float decaySeconds);
  Corpse_Manager(const Corpse_Manager &) = delete;
  Corpse_Manager &operator=(const Corpse_Manager &) = delete;
  // The bodies still listed are let go, not deleted: whoever owns them
  // (their player, as the level goes down) deletes them.
  virtual ~Corpse_Manager();

  // The manager of the running level; null when none runs. Where a dying
  // body is handed over.
  static Corpse_Manager *Current() { return current; }
  static void Set_Current(Corpse_Manager *manager) { current = manager; }

  // Lists the body at the server's current game time; nothing when it is
  // listed already.
  void Add_Corpse(Server_Side_Object &object);
  // Deletes the bodies past the maximum count, then those older than the
  // decay time, oldest first.
  void Update();
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;
  // Writes CORPSE_LIST lines of at most ENTRIES_PER_LINE entries each.
  void Write(Text_File_Writer &writer) const;
  // Reads one CORPSE_LIST line; false for any other keyword.
  bool Read(Text_File_Parser &parser);
  static void Add_Keyword_Table(Text_File_Manipulator &manipulator);
  // When a game starts: the clients show every listed body as dead, and no
  // body keeps a claim on the place it meant to reach.
  void Announce_Corpses();

  const std::deque<Entry> &Corpses() const { return corpses; }

 private:
  void Append(float timeOfDeath, Server_Side_Object &object);
  // Takes the oldest entry off the list and registers its body's deletion.
  void Destroy_Oldest();

  static inline Corpse_Manager *current = nullptr;

  int32_t maximumCount;
  float decaySeconds;
  std::deque<Entry> corpses;
};
