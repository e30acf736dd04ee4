#pragma once

#include "ai/AI_Activity.h"
#include "ai/Schedule.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class Schedule_Blueprint;
class Server_Settlement;

// A schedule that grows one settlement: the entries its blueprint made for
// the settlement, each in exactly one of four lists. Pending keeps the
// entries' schedule order; engaged, finished and impossible keep the order
// in which entries arrived.
class Settlement_Schedule : public Schedule {
 public:
  enum class Entry_List { PENDING, ENGAGED, FINISHED, IMPOSSIBLE, NONE };

  Settlement_Schedule();
  ~Settlement_Schedule() override;

  int32_t Tick() override;
  void Report_Entry(Schedule_Entry *entry, int32_t outcome) override;
  void Show_Schematics(Schematic_Registry &registry) override;
  bool Load_Body(Text_File_Parser &parser) override;
  // The blueprint the schedule was made from or read back with.
  virtual Schedule_Blueprint *Get_Blueprint() const = 0;
  // One keyword line of a saved block (the parser on it).
  virtual void Read_Keyword(Text_File_Parser &parser);

  // Takes the settlement, runs the start sequence and lets every entry line
  // of the blueprint add its entries. False when none was added: the caller
  // deletes the schedule.
  bool Start(Server_Settlement &settlement);

  Server_Settlement *Get_Settlement() const { return settlement; }
  // Schedule order.
  const std::vector<std::unique_ptr<Schedule_Entry>> &Get_Entries() const { return entries; }
  Entry_List List_Of(const Schedule_Entry *entry) const;
  const std::list<Schedule_Entry *> &Get_Pending() const { return pending; }
  const std::list<Schedule_Entry *> &Get_Engaged() const { return engaged; }
  const std::list<Schedule_Entry *> &Get_Finished() const { return finished; }
  const std::list<Schedule_Entry *> &Get_Impossible() const { return impossible; }
  float Get_Inactivity_Timeout() const { return inactivityTimeout; }
  // NOT_MEASURING while no stretch without progress is being timed.
  float Get_Inactive_Since() const { return inactiveSince; }
  static constexpr float NOT_MEASURING = -1.0F;

 protected:
  // A schedule read back from a save: nothing starts and no entry is made.
  void Restore(Server_Settlement &settlement);
  // The timeout line and the entries with their list words, one level
  // deeper than the head line; the kinds write their own head, end and
  // extra lines around it.
  bool Save_Body(Text_File_Writer &writer) const;
  // Runs a sequence of the blueprint on the settlement.
  void Run_On_Settlement(Action_Sequence &sequence, const char *label);
  // Tells the activity listener, when one is installed.
  void Report_Activity(AI_Activity_Listener::Schedule_Event event) const;

 private:
  // True when any entry moved or brought news.
  bool Tick_Pending();
  bool Check_Timeout();
  // The list word of the entry's list; 0 for none.
  int32_t List_Word(const Schedule_Entry *entry) const;
  void Move_To(Schedule_Entry *entry, std::list<Schedule_Entry *> &to);
  void Back_To_Pending(Schedule_Entry *entry);

  Server_Settlement *settlement = nullptr;
  std::vector<std::unique_ptr<Schedule_Entry>> entries;
  std::list<Schedule_Entry *> pending;
  std::list<Schedule_Entry *> engaged;
  std::list<Schedule_Entry *> finished;
  std::list<Schedule_Entry *> impossible;
  float inactivityTimeout = 0.0F;
  float inactiveSince = NOT_MEASURING;
  // Set when a saved block ended where a list word was due.
  bool bodyEnded = false;
};

// Reads a saved army-creation or expansion schedule, the parser on its head
// line, up to its end word. Null, with the block skipped and a warning,
// when the head names no settlement or no schedule of the game set.
std::unique_ptr<Settlement_Schedule> Read_Saved_Schedule(Text_File_Parser &parser);
