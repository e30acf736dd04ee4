#pragma once

#include "core/Safe_Referencer.h"

#include <cstdint>
#include <memory>

class Action_Sequence;
class Schedule_Entry;
class Schematic_Registry;
class Server_Side_Object;
class Text_File_Parser;
class Text_File_Writer;

// A computer player's time-sliced to-do list. It works only when the
// server's tick count has reached its slot and then takes the next slot,
// so that the computer players' schedules, plans and settlement
// controllers take turns with one piece of work per server tick. Each
// kind keeps a typed pointer to what it serves (a settlement, or the
// computer player as a whole).
class Schedule : public Safe_Referencer {
 public:
  // What Tick answers.
  static constexpr int32_t TICK_IDLE = 0;
  static constexpr int32_t TICK_CHANGED = 1;
  static constexpr int32_t TICK_COMPLETED = 2;
  static constexpr int32_t TICK_TIMED_OUT = 3;

  // What an entry reports of itself through Report_Entry.
  static constexpr int32_t REPORT_FINISHED = 0;
  static constexpr int32_t REPORT_RETRY = 1;
  static constexpr int32_t REPORT_IMPOSSIBLE = 2;

  Schedule() = default;
  Schedule(const Schedule &) = delete;
  Schedule &operator=(const Schedule &) = delete;

  // A schedule holding no reference has nothing to let go.
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;
  virtual ~Schedule();
  // TICK_IDLE, TICK_CHANGED, TICK_COMPLETED or TICK_TIMED_OUT; the owner
  // deletes the schedule after the last two.
  virtual int32_t Tick() = 0;
  // An entry of this schedule telling how its orders ended (REPORT_...).
  virtual void Report_Entry(Schedule_Entry *entry, int32_t outcome) = 0;
  // Colours the schematics of what the schedule works on.
  virtual void Show_Schematics(Schematic_Registry &registry) = 0;
  // The saved block after its head line, up to its end word. False when
  // the file ends first; what was read stays.
  virtual bool Load_Body(Text_File_Parser &parser) = 0;
  // The whole block, head line to end line.
  virtual bool Save(Text_File_Writer &writer) const = 0;

  // Runs the sequence on the context when it has any action. The label and
  // role name the occasion for readers of the code only.
  static void Run_Sequence(Action_Sequence &sequence, const char *label, Server_Side_Object *context, const char *role);

  int32_t Get_Next_Slot() const { return nextSlot; }

 protected:
  // True when the slot has not come yet; otherwise takes the next slot.
  bool Wait_For_Slot();

  int32_t nextSlot = 0;
};
