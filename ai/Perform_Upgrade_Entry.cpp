/*
 * Finds an idle object to carry out an upgrade, gives it the executing order and follows that
 * order to its end. The choice is made anew at each tick until an order has been issued; from then
 * on Order_State_Changed decides between finished and retry. Only the order is remembered, not the
 * object that received it, so there is no safe reference to give back, and Cancel has just the
 * order to call off.
 */
#include "ai/Perform_Upgrade_Entry.h"

#include "ai/AI_Save_Keywords.h"
#include "ai/Entry_World.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Finder_Result_List.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Upgrade_Blueprint.h"
#include "objects/Server_Order_Processor.h"
#include "orders/Server_Order.h"
#include "players/Server_Settlement.h"

Perform_Upgrade_Entry::~Perform_Upgrade_Entry() { Cancel(); }

bool Perform_Upgrade_Entry::Init(const Upgrade_Blueprint &value, Schedule *const owner) {
  upgrade = &value;
  Set_Schedule(owner);
  return true;
}

// Of the idle places that would take the upgrade, the last one found does
// it.
int32_t Perform_Upgrade_Entry::Tick(Server_Settlement &settlement) {
  const Object_Finder_Blueprint *const places = upgrade != nullptr ? upgrade->Get_Location_Finder() : nullptr;
  const Order_Blueprint *const execute = upgrade != nullptr ? upgrade->Get_Executing_Order() : nullptr;
  Server_Finder_Result_List found;
  // A missing finder or executing order waits here, as does a search that finds nothing.
  if (places == nullptr || execute == nullptr || !places->Find_Server(settlement, found)) {
    return TICK_WAITING;
  }
  Server_Order_Processor *candidate = nullptr;
  int32_t candidateMode = Order_Processor::MODE_REPLACE;
  for (Server_Side_Object *const object : found) {
    Server_Order_Processor *const queue = Entry_World::Queue_Of(*object);
    // A busy object is skipped before its queue is asked, so its answer cannot end the search.
    if (queue == nullptr || !object->Is_Idle()) {
      continue;
    }
    int32_t mode = Order_Processor::MODE_REPLACE;
    switch (queue->Evaluate_Order(execute, mode, nullptr, nullptr, false)) {
      case ORDER_IMPOSSIBLE:
        // One such answer from an idle object ends the whole tick, even when an earlier object had
        // already accepted.
        return TICK_IMPOSSIBLE;
      case ORDER_WAIT:
        return TICK_WAITING;
      case ORDER_WARNING:
      case ORDER_AVAILABLE:
        // Each acceptance overwrites the one before. If A accepts, B is busy and C answers with a
        // warning, C gets the order; had C answered ORDER_WAIT, the tick would wait and A would
        // get nothing.
        candidate = queue;
        // Kept with its queue, because mode is set up afresh for each object and the order is
        // issued only after the loop.
        candidateMode = mode;
        break;
      default:
        break;
    }
  }
  if (candidate == nullptr) {
    return TICK_WAITING;
  }
  order = candidate->Issue_Order_On(execute, candidateMode, nullptr);
  if (order == nullptr) {
    return TICK_WAITING;
  }
  Observe(*order);
  Entry_World::Report_Order(*candidate, *execute, nullptr);
  return TICK_ENGAGED;
}

void Perform_Upgrade_Entry::Order_State_Changed(const int32_t *const state, Order &changed) {
  // Only a finished state of the entry's own order passes; anything else leaves the entry engaged.
  if (state == nullptr || &changed != order || !Is_Finished_State(*state)) {
    return;
  }
  Stop_Observing(*order);
  const bool done = Done(*state, *order);
  // Cleared before the report, so that a retry or a later Cancel does not meet the finished order
  // again.
  order = nullptr;
  Report(done ? REPORT_FINISHED : REPORT_RETRY);
}

void Perform_Upgrade_Entry::Cancel() {
  Call_Off(order);
}

bool Perform_Upgrade_Entry::Release_Safe_Reference(Safe_Reference_Target *, const int32_t reason) {
  // No object is held, so a release that arrives here is unknown whatever its target.
  return Report_Unknown_Safe_Reference(reason);
}

bool Perform_Upgrade_Entry::Is_Like(const Schedule_Entry &other) const {
  const auto *const like = dynamic_cast<const Perform_Upgrade_Entry *>(&other);
  // The order plays no part: an entry already engaged is like a new one for the same upgrade.
  return like != nullptr && like->upgrade == upgrade;
}

bool Perform_Upgrade_Entry::Save(Text_File_Writer &writer) {
  writer.Write_Keyword_Quoted(AI_Save_Keyword::PERFORM_UPGRADE, upgrade != nullptr ? upgrade->Get_Name() : "",
                              LINE_END);
  writer.Indent();
  if (order != nullptr) {
    Write_Order_Reference(writer, *order);
  }
  writer.Unindent();
  writer.Write_Indented_Keyword(AI_Save_Keyword::END_PERFORM_UPGRADE, LINE_END);
  return true;
}

bool Perform_Upgrade_Entry::Load(Text_File_Parser &parser) {
  upgrade = Upgrade_Blueprint::Registry.Find_From_Parser(parser);
  while (parser.Next_Keyword()) {
    switch (parser.Get_Keyword()) {
      case END_OF_BLOCK:
        parser.End_Block();
        return true;
      case AI_Save_Keyword::ORDER_ASSIGNED:
        // An unreadable reference leaves the current order alone, and reading the same order again
        // changes nothing. Only a different order makes the entry stop observing the old one.
        if (Server_Order *const read = Read_Order_Reference(parser); read != nullptr && read != order) {
          if (order != nullptr) {
            Stop_Observing(*order);
          }
          order = read;
        }
        break;
      default:
        break;
    }
  }
  return false;
}
