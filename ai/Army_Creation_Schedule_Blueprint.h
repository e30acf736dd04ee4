#pragma once

#include "ai/Schedule_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

class Army_Blueprint;
class Position_Determination_Blueprint;

// A computer player's schedule for raising an army: which army to make,
// where it rallies and what runs when it is made and when it is ready.
class Army_Creation_Schedule_Blueprint : public Schedule_Blueprint {
 public:
  explicit Army_Creation_Schedule_Blueprint(Text_File_Parser &parser);
  ~Army_Creation_Schedule_Blueprint() override;

  const char *Get_Type_Name() const override { return "Army Creation Schedule"; }
  // ARMY_TYPE, RALLY_AT and the two army sequences, then the schedule's
  // words. An army type or rally position that does not read makes the
  // blueprint invalid.
  bool Parse_Keyword(Text_File_Parser &parser) override;
  // An Army_Creation_Schedule.
  std::unique_ptr<Schedule> Create_Schedule(Server_Settlement &settlement) override;

  // Null when the block names none.
  Army_Blueprint *Get_Army_Type() const { return armyType; }
  // Kept for the game set's sake; nothing evaluates it. Null when absent.
  const Position_Determination_Blueprint *Get_Rally_Position() const { return rallyPosition.get(); }
  Action_Sequence &Get_Army_Created_Sequence() { return armyCreatedSequence; }
  Action_Sequence &Get_Army_Ready_Sequence() { return armyReadySequence; }
  const Action_Sequence &Get_Army_Created_Sequence() const { return armyCreatedSequence; }
  const Action_Sequence &Get_Army_Ready_Sequence() const { return armyReadySequence; }

  static inline Named_Blueprint_Mapper<Army_Creation_Schedule_Blueprint> Registry;

 private:
  Army_Blueprint *armyType = nullptr;
  std::unique_ptr<Position_Determination_Blueprint> rallyPosition;
  Action_Sequence armyCreatedSequence;
  Action_Sequence armyReadySequence;
};
