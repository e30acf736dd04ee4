#pragma once

#include "ai/Settlement_Schedule.h"

class Expansion_Schedule_Blueprint;

// Grows a settlement: constructs, grants, spawns and upgrades what its
// blueprint lists.
class Expansion_Schedule : public Settlement_Schedule {
 public:
  Expansion_Schedule() = default;
  ~Expansion_Schedule() override;

  bool Save(Text_File_Writer &writer) const override;
  Schedule_Blueprint *Get_Blueprint() const override;

  // Starts the schedule for the settlement; false when the blueprint adds
  // no entry for it.
  bool Init(Expansion_Schedule_Blueprint &blueprint, Server_Settlement &settlement);
  // A schedule read back from a save: nothing starts.
  void Restore(Expansion_Schedule_Blueprint &blueprint, Server_Settlement &settlement);

  Expansion_Schedule_Blueprint *Get_Expansion_Blueprint() const { return blueprint; }

 private:
  Expansion_Schedule_Blueprint *blueprint = nullptr;
};
