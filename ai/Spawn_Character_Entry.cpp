/*
 * Has one character trained through the order queue of an idle building and follows that order to
 * its end. Tick looks for the building and issues the order; from then on the order's state
 * changes drive the entry, which reports either success, holding the new character, or a wish to
 * retry. The order and the character are the state that saving, loading and cancelling share. Init
 * or Load has to supply the character type first, since Tick answers impossible without one.
 */
#include "ai/Spawn_Character_Entry.h"

#include "ai/AI_Save_Keywords.h"
#include "ai/Entry_World.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Finder_Result_List.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "objects/Server_Order_Processor.h"
#include "objects/Task_Spawn.h"
#include "orders/Order_Parameters.h"
#include "orders/Server_Order.h"
#include "players/Server_Settlement.h"

#include <algorithm>
#include <string>

// In a destructor the call resolves to this class's own Cancel, which runs while the order and
// character members still exist.
Spawn_Character_Entry::~Spawn_Character_Entry() { Cancel(); }

bool Spawn_Character_Entry::Init(const Character_Blueprint &value, Schedule *const owner) {
  characterType = &value;
  Set_Schedule(owner);
  return true;
}

// The game set names a character's training order after it: "Spawn
// Peasant" trains a "Peasant", whatever the case of either name.
int32_t Spawn_Character_Entry::Tick(Server_Settlement &settlement) {
  const Object_Finder_Blueprint *const selector =
      characterType != nullptr ? characterType->Get_Spawn_Location_Selector() : nullptr;
  // Waiting could not help here: without a type and its selector there is no way to look for a
  // building.
  if (selector == nullptr) {
    return TICK_IMPOSSIBLE;
  }
  Server_Finder_Result_List found;
  if (!selector->Find_Server(settlement, found)) {
    // Only the first miss is news to the schedule.
    if (missed == 0) {
      missed = 1;
      return TICK_WAITING_WITH_NEWS;
    }
    return TICK_WAITING;
  }
  const Order_Blueprint *const spawn = Order_Blueprint::Registry.Find_By_Name("Spawn " + characterType->Get_Name());
  if (spawn == nullptr) {
    return TICK_WAITING;
  }
  for (Server_Side_Object *const object : found) {
    Server_Order_Processor *const queue = Entry_World::Queue_Of(*object);
    // Busy buildings are passed over; when no building is left, the tick ends in a plain wait
    // without news.
    if (queue == nullptr || !object->Is_Idle()) {
      continue;
    }
    int32_t mode = Order_Processor::MODE_REPLACE;
    std::vector<const Condition_Blueprint *> failing;
    // The first idle building with one of these four verdicts decides the whole tick. Only another
    // verdict lets the next building be tried.
    switch (queue->Evaluate_Order(spawn, mode, nullptr, nullptr, false, &failing)) {
      case ORDER_IMPOSSIBLE:
        return TICK_IMPOSSIBLE;
      case ORDER_WAIT:
        return Meet(failing) ? TICK_WAITING_WITH_NEWS : TICK_WAITING;
      case ORDER_WARNING:
      case ORDER_AVAILABLE:
        return Issue(*queue, *spawn, mode);
      default:
        break;
    }
  }
  return TICK_WAITING;
}

bool Spawn_Character_Entry::Meet(const std::vector<const Condition_Blueprint *> &failing) {
  bool added = false;
  for (const Condition_Blueprint *const condition : failing) {
    // Conditions are remembered over all ticks. If A fails, then A and B, then B alone, the first
    // two ticks bring news and the third does not.
    if (std::find(metConditions.begin(), metConditions.end(), condition) == metConditions.end()) {
      metConditions.push_back(condition);
      added = true;
    }
  }
  return added;
}

int32_t Spawn_Character_Entry::Issue(Server_Order_Processor &queue, const Order_Blueprint &spawn, const int32_t mode) {
  Order_Parameters parameters;
  parameters.itemBearerBlueprint = characterType;
  order = queue.Issue_Order(&spawn, mode, parameters, false);
  if (order == nullptr) {
    return TICK_WAITING;
  }
  // The entry learns of the order's end only as its observer; Tick does not look at an order
  // already given.
  Observe(*order);
  Entry_World::Report_Order(queue, spawn, nullptr);
  return TICK_ENGAGED;
}

// Only a training that brought its character out has done the work.
void Spawn_Character_Entry::Order_State_Changed(const int32_t *const state, Order &changed) {
  // Changes of other orders and states that do not end the order are ignored, so the code below
  // runs once for an order.
  if (state == nullptr || &changed != order || !Is_Finished_State(*state)) {
    return;
  }
  Stop_Observing(*order);
  const Task *const first = order->Get_Task(0);
  // An order can finish without being done, and then there is no character to take. The check of
  // the task's interface id is what makes the cast to Task_Spawn valid.
  Server_Side_Object *const made = Done(*state, *order) && first != nullptr &&
                                           first->Task_Interface() == Task::TASK_SPAWN_ID
                                       ? static_cast<const Task_Spawn *>(first)->Spawned()
                                       : nullptr;
  // Cleared before either report, so that whatever the schedule does in reply no longer finds the
  // ended order here.
  order = nullptr;
  if (made == nullptr) {
    Report(REPORT_RETRY);
    return;
  }
  // Held before the reports go out, so that Character() already answers when they arrive.
  Hold(character, made);
  Entry_World::Report_Trained(*made);
  Report(REPORT_FINISHED);
}

void Spawn_Character_Entry::Cancel() {
  Let_Go(character);
  Call_Off(order);
}

bool Spawn_Character_Entry::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  return Let_Go_If_Held(character, target, reason) || Report_Unknown_Safe_Reference(reason);
}

// Progress does not count: an entry still waiting is like one already engaged if both train the
// same character type.
bool Spawn_Character_Entry::Is_Like(const Schedule_Entry &other) const {
  const auto *const like = dynamic_cast<const Spawn_Character_Entry *>(&other);
  return like != nullptr && like->characterType == characterType;
}

// The miss and the conditions met are news only within one run: they are
// not saved.
bool Spawn_Character_Entry::Save(Text_File_Writer &writer) {
  writer.Write_Keyword_Quoted(AI_Save_Keyword::SPAWN_CHARACTER,
                              characterType != nullptr ? characterType->Get_Name() : "", LINE_END);
  writer.Indent();
  if (order != nullptr) {
    Write_Order_Reference(writer, *order);
  }
  if (character != nullptr) {
    writer.Write_Indented_Keyword(AI_Save_Keyword::CHARACTER_SPAWNED, NO_LINE_END);
    writer.Write_Int(character->Network_Id(), LINE_END);
  }
  writer.Unindent();
  writer.Write_Indented_Keyword(AI_Save_Keyword::END_SPAWN_CHARACTER, LINE_END);
  return true;
}

bool Spawn_Character_Entry::Load(Text_File_Parser &parser) {
  // A null type is not refused here; Tick and Save both check for it.
  characterType = Character_Blueprint::Registry.Find_From_Parser(parser);
  while (parser.Next_Keyword()) {
    switch (parser.Get_Keyword()) {
      case END_OF_BLOCK:
        parser.End_Block();
        return true;
      case AI_Save_Keyword::ORDER_ASSIGNED:
        // A reference that yields no order, or the one already held, changes nothing. A different
        // one takes its place, and the old order must no longer report to this entry.
        if (Server_Order *const read = Read_Order_Reference(parser); read != nullptr && read != order) {
          if (order != nullptr) {
            Stop_Observing(*order);
          }
          order = read;
        }
        break;
      case AI_Save_Keyword::CHARACTER_SPAWNED:
        Hold(character, Read_Object(parser));
        break;
      default:
        break;
    }
  }
  // The input ran out before the end of the block. What was read so far stays set.
  return false;
}
