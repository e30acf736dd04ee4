#pragma once

#include "gameset/Action_Sequence.h"
#include "gameset/Named_Blueprint.h"

#include <memory>
#include <vector>

class Compound_Schedule_Entry_Blueprint;
class Schedule;
class Server_Settlement;
class Value_Determination_Blueprint;

// The game set's description of a computer player's schedule: its action
// sequences, its inactivity timeout and its entry lines in order.
class Schedule_Blueprint : public Named_Blueprint {
 public:
  explicit Schedule_Blueprint(Text_File_Parser &parser);
  ~Schedule_Blueprint() override;

  const char *Get_Type_Name() const override { return "Schedule"; }
  // START_SEQUENCE, COMPLETION_SEQUENCE, INACTIVE_TIMEOUT, the end of the
  // block and the entry lines. A word that is no entry word, and an entry
  // line that does not read, are passed over.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  // A new schedule of the kind started for the settlement; null when it
  // has nothing to do there.
  virtual std::unique_ptr<Schedule> Create_Schedule(Server_Settlement &settlement) = 0;

  // Appended after the entry lines read so far.
  void Add_Entry_Blueprint(std::unique_ptr<Compound_Schedule_Entry_Blueprint> entry);
  // In the order of the entry lines.
  const std::vector<std::unique_ptr<Compound_Schedule_Entry_Blueprint>> &Get_Entry_Blueprints() const {
    return entryBlueprints;
  }
  // Null when the block has no INACTIVE_TIMEOUT.
  const Value_Determination_Blueprint *Get_Inactive_Timeout() const { return inactiveTimeout.get(); }
  Action_Sequence &Get_Start_Sequence() { return startSequence; }
  Action_Sequence &Get_Completion_Sequence() { return completionSequence; }
  const Action_Sequence &Get_Start_Sequence() const { return startSequence; }
  const Action_Sequence &Get_Completion_Sequence() const { return completionSequence; }

 private:
  std::vector<std::unique_ptr<Compound_Schedule_Entry_Blueprint>> entryBlueprints;
  std::unique_ptr<Value_Determination_Blueprint> inactiveTimeout;
  Action_Sequence startSequence;
  Action_Sequence completionSequence;
};
