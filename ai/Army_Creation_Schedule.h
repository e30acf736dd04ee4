#pragma once

#include "ai/Settlement_Schedule.h"

class Army_Creation_Schedule_Blueprint;
class Server_Army;

// Builds up units for a new army: every character one of its spawn entries
// brings forth is handed to that army. The army lives on after the
// schedule; the schedule only holds it by safe reference.
class Army_Creation_Schedule : public Settlement_Schedule {
 public:
  Army_Creation_Schedule() = default;
  ~Army_Creation_Schedule() override;

  // Lets go of the army when it goes away.
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;
  int32_t Tick() override;
  void Report_Entry(Schedule_Entry *entry, int32_t outcome) override;
  bool Save(Text_File_Writer &writer) const override;
  Schedule_Blueprint *Get_Blueprint() const override;
  void Read_Keyword(Text_File_Parser &parser) override;

  // Starts the schedule for the settlement and makes its army; false, with
  // no army made, when the blueprint adds no entry for the settlement.
  bool Init(Army_Creation_Schedule_Blueprint &blueprint, Server_Settlement &settlement);
  // A schedule read back from a save: nothing starts and no army is made.
  void Restore(Army_Creation_Schedule_Blueprint &blueprint, Server_Settlement &settlement);
  // The army held, made first when none is. Null when the army type makes
  // none: the schedule then goes on without an army.
  Server_Army *Create_Army();

  Server_Army *Get_Army() const { return army; }
  Army_Creation_Schedule_Blueprint *Get_Army_Blueprint() const { return blueprint; }

 private:
  void Hold_Army(Server_Army *newArmy);
  void Release_Army();

  Army_Creation_Schedule_Blueprint *blueprint = nullptr;
  Server_Army *army = nullptr;
  // The army as the target of the reference, kept from when it was taken:
  // an army being destroyed can no longer be converted to it.
  Safe_Reference_Target *armyTarget = nullptr;
};
