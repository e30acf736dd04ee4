#pragma once

#include <memory>
#include <string>
#include <vector>

class Schedule_Entry;
class Server_Settlement;
class Settlement_Schedule;

// One entry line of a schedule blueprint: when a schedule starts, it adds
// the entries the line stands for in that settlement. It owns what it read
// of the line except finders and shared entry blueprints, which outlive it.
class Compound_Schedule_Entry_Blueprint {
 public:
  Compound_Schedule_Entry_Blueprint() = default;
  Compound_Schedule_Entry_Blueprint(const Compound_Schedule_Entry_Blueprint &) = delete;
  Compound_Schedule_Entry_Blueprint &operator=(const Compound_Schedule_Entry_Blueprint &) = delete;
  virtual ~Compound_Schedule_Entry_Blueprint() = default;

  // Appends the line's entries for the settlement, each reporting to the
  // schedule, in the order they are to be worked off.
  virtual void Add_Entries(Server_Settlement &settlement, Settlement_Schedule &schedule,
                           std::vector<std::unique_ptr<Schedule_Entry>> &entries) const = 0;
  // The line for listings: its word, its target's name in double quotes
  // and its count expression, if any.
  virtual std::string Describe() const = 0;
};
