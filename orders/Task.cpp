/*
 * Moves one task through its states and runs the matching blueprint sequence around each change.
 * Each transition first tests the current state and refuses with false, then stores the new state,
 * and only then runs its sequence, so the actions already see the new state. Runtime triggers are
 * tested from Update only while the task is active and they have been started. Saving writes the
 * trigger states by index, and loading rebuilds the trigger list from the blueprint before those
 * indices are used.
 */
#include "orders/Task.h"

#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Internal_Trigger.h"
#include "gameset/Task_Blueprint.h"
#include "orders/Order_Keywords.h"
#include "orders/Order_Performer.h"
#include "orders/Server_Order.h"

#include <algorithm>
#include <limits>

Task::Task(const Task_Blueprint *const blueprint, const uint8_t id) : Client_Server_Task(blueprint, id) {}

Task::~Task() = default;

// The listener is called after the store, so State() already gives it the new value. Read_Keyword
// assigns the state directly and so stays silent.
void Task::Set_State(const int32_t value) {
  state = value;
  if (stateListener != nullptr) {
    stateListener->Task_State_Changed(*this);
  }
}

// The performer is taken from the order's owner once, here. A null order clears both, after which
// Run and the triggers do nothing.
void Task::Attach(Server_Order *const owningOrder) {
  order = owningOrder;
  performer = owningOrder != nullptr ? owningOrder->Owner() : nullptr;
}

// Id 0 marks a kind nobody asks for, so it must never match. What is stored is a Task pointer:
// cast the void pointer back to Task before going down to a kind.
bool Task::Query_Interface(const int32_t interfaceId, void **const part) {
  *part = interfaceId == TASK_ID || (interfaceId != 0 && interfaceId == Task_Interface()) ? this : nullptr;
  return *part != nullptr;
}

void Task::Run(const Task_Sequence which) {
  if (Blueprint() == nullptr || performer == nullptr) {
    return;
  }
  Task_Blueprint::Run_Sequence(*this, *performer, Blueprint()->Get_Sequence(which), "task");
}

// Leaves the state at PROCESS_NEW; Start is what moves it on.
bool Task::Initialise(const Order_Parameters &) {
  if (state != PROCESS_NEW) {
    return false;
  }
  Run(Task_Sequence::INITIALISATION);
  return true;
}

bool Task::Start() {
  if (state == PROCESS_ACTIVE) {
    return false;
  }
  // A suspended task skips this reset and keeps its triggers and flags. It becomes active without
  // the resumption sequence, which only Resume runs.
  if (state != PROCESS_SUSPENDED) {
    // A new start, or a cyclic order's restart: the triggers are armed
    // again by the kind when it begins its work.
    startSequenceExecuted = false;
    triggersStarted = false;
    triggers.clear();
    Wake_Triggers();
  }
  Set_State(PROCESS_ACTIVE);
  return true;
}

bool Task::Suspend() {
  if (state != PROCESS_ACTIVE) {
    return false;
  }
  // Set before the sequence runs, so an action that suspends the task again is refused instead of
  // running the sequence a second time.
  Set_State(PROCESS_SUSPENDED);
  Run(Task_Sequence::SUSPENSION);
  return true;
}

bool Task::Resume() {
  if (state != PROCESS_SUSPENDED) {
    return false;
  }
  Set_State(PROCESS_ACTIVE);
  Run(Task_Sequence::RESUMPTION);
  return true;
}

// Accepts a task in any state that is not an end, and runs no blueprint sequence, unlike Cancel
// and Terminate.
bool Task::Complete() {
  if (Is_Finished()) {
    return false;
  }
  Set_State(PROCESS_COMPLETED);
  return true;
}

bool Task::Cancel() {
  if (Is_Finished()) {
    return false;
  }
  Set_State(PROCESS_CANCELLED);
  Run(Task_Sequence::CANCELLATION);
  return true;
}

bool Task::Terminate() {
  if (Is_Finished()) {
    return false;
  }
  // Read before Set_State overwrites it; the test below needs the state the task came from.
  const int32_t previous = state;
  Set_State(PROCESS_TERMINATED);
  // A task that never began has nothing to wind up.
  if (previous != PROCESS_NEW) {
    Run(Task_Sequence::TERMINATION);
  }
  return true;
}

void Task::Create_Runtime_Triggers() {
  if (Blueprint() == nullptr || performer == nullptr) {
    return;
  }
  Blueprint()->Create_Triggers(*performer, triggers);
  triggersStarted = true;
  Wake_Triggers();
}

bool Task::Update() {
  if (state == PROCESS_ACTIVE && triggersStarted) {
    Fire_Triggers();
  }
  // Asked after the triggers, so a task ended by its own trigger reports false in the same call.
  return !Is_Finished();
}

void Task::Fire_Due_Triggers() {
  const Task_Blueprint::Running_Task_Scope running(*this);
  // A trigger's actions may end the task, which empties the list: walk
  // it by index and stop once the task is over.
  for (size_t i = 0; i < triggers.size() && state == PROCESS_ACTIVE; ++i) {
    triggers[i]->Test_And_Fire(*performer);
  }
  // The earliest quiet time wins: triggers quiet until 12 and 30 give 12, and Fire_Triggers skips
  // the list until the clock has passed 12. An empty list gives infinity. It is taken after the
  // walk, from the list as the actions left it.
  float quietUntil = std::numeric_limits<float>::infinity();
  for (const std::unique_ptr<Internal_Trigger> &trigger : triggers) {
    quietUntil = std::min(quietUntil, trigger->Quiet_Until());
  }
  triggersQuietUntil = quietUntil;
}

bool Task::All_Triggers_Allow_Interruption(bool &flag) const {
  if (performer == nullptr) {
    return true;
  }
  bool allowed = true;
  // Every trigger is asked: some set the flag as they answer.
  for (const std::unique_ptr<Internal_Trigger> &trigger : triggers) {
    // The call stands left of the && on purpose: the other way round, the first refusal would keep
    // later triggers from being asked.
    allowed = trigger->Allows_Interruption(*performer, flag) && allowed;
  }
  return allowed;
}

Server_Side_Object *Task::Get_Previous_Task_Target() const {
  const Task *const previous = order != nullptr ? order->Get_Previous_Task() : nullptr;
  return previous != nullptr ? previous->Get_Target() : nullptr;
}

void Task::Save(Text_File_Writer &writer) const {
  writer.Write_Indented_Keyword(Order_Keywords::TRIGGERS_STARTED, NO_LINE_END);
  writer.Write_Int(triggersStarted ? 1 : 0, LINE_END);
  if (triggersStarted) {
    for (size_t i = 0; i < triggers.size(); ++i) {
      writer.Write_Indented_Keyword(Order_Keywords::TRIGGER, NO_LINE_END);
      // The index is the key Read_Trigger uses, so the blueprint must create its triggers in the
      // same order on loading.
      writer.Write_Int(static_cast<int32_t>(i), LINE_END);
      writer.Indent();
      triggers[i]->Write_State(writer);
      writer.Unindent();
      writer.Write_Indented_Keyword(Order_Keywords::END_TRIGGER, LINE_END);
    }
  }
  writer.Write_Indented_Keyword(Order_Keywords::PROCESS_STATE, NO_LINE_END);
  writer.Write_Int(state, LINE_END);
  writer.Write_Indented_Keyword(Order_Keywords::TASK_ID, NO_LINE_END);
  writer.Write_Int(Id(), LINE_END);
  writer.Write_Indented_Keyword(Order_Keywords::START_SEQUENCE_EXECUTED, NO_LINE_END);
  writer.Write_Int(startSequenceExecuted ? 1 : 0, LINE_END);
}

bool Task::Read_Trigger(Text_File_Parser &parser) {
  int32_t index = -1;
  parser.Read_Int(index, CONSUME);
  // A block for a trigger the task does not have is left to be skipped
  // line by line.
  if (index < 0 || index >= static_cast<int32_t>(triggers.size())) {
    return true;
  }
  parser.Begin_Block(Order_Keywords::END_TRIGGER);
  // The restored state may be due sooner than the quiet time worked out before it was read.
  Wake_Triggers();
  return triggers[static_cast<size_t>(index)]->Read_State_Block(parser);
}

bool Task::Read_Keyword(Text_File_Parser &parser) {
  int32_t value = 0;
  switch (parser.Get_Keyword()) {
    case Order_Keywords::PROCESS_STATE:
      parser.Read_Int(value, CONSUME);
      // A state no transition knows would leave the task stuck for good.
      if (value < PROCESS_NEW || value > PROCESS_TERMINATED) {
        // Read_Block ignores what Read_Keyword returns, so this flag is what carries the failure
        // to its result.
        unreadable = true;
        return false;
      }
      state = value;
      return true;
    case Order_Keywords::TASK_ID:
      parser.Read_Int(value, CONSUME);
      Set_Id(static_cast<uint8_t>(value));
      return true;
    case Order_Keywords::TRIGGERS_STARTED:
      return parser.Read_Bool(triggersStarted, CONSUME);
    case Order_Keywords::START_SEQUENCE_EXECUTED:
      return parser.Read_Bool(startSequenceExecuted, CONSUME);
    case Order_Keywords::TRIGGER:
      return Read_Trigger(parser);
    default:
      return false;
  }
}

bool Task::Read_Block(Text_File_Parser &parser) {
  // Done even if the block later says the triggers were not started: the list must exist before
  // the first trigger line, or its index would be out of range.
  if (Blueprint() != nullptr && performer != nullptr) {
    Blueprint()->Create_Triggers(*performer, triggers);
    Wake_Triggers();
  }
  while (parser.Next_Keyword()) {
    if (parser.Get_Keyword() == END_OF_BLOCK) {
      parser.End_Block();
      return !unreadable;
    }
    Read_Keyword(parser);
  }
  return false;
}
