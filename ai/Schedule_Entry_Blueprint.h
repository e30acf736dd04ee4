#pragma once

#include <memory>
#include <string>

class Schedule;
class Schedule_Entry;

// Makes the schedule entries that work with one target (a finder of
// building markers or a character blueprint). There is one per target and
// kind, shared by every entry line that names the target; each kind keeps
// its own registry, emptied only when the game set goes.
class Schedule_Entry_Blueprint {
 public:
  Schedule_Entry_Blueprint() = default;
  Schedule_Entry_Blueprint(const Schedule_Entry_Blueprint &) = delete;
  Schedule_Entry_Blueprint &operator=(const Schedule_Entry_Blueprint &) = delete;
  virtual ~Schedule_Entry_Blueprint() = default;

  // A new entry that reports to the schedule.
  virtual std::unique_ptr<Schedule_Entry> Create_Entry(Schedule &schedule) const = 0;
  // The target's name as the game set writes it.
  virtual std::string Target_Name() const = 0;
};

// Empties the four registries of shared entry blueprints; the game set's
// teardown calls it.
void Destroy_Shared_Entry_Blueprints();
