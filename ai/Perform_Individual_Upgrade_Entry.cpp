/*
 * Has one given object carry out one given upgrade through its order queue. A tick evaluates the
 * upgrade's executing order, issues it and observes it, after which the entry is engaged and the
 * outcome arrives through Order_State_Changed. A finished order either completes the entry or
 * sends it back for another try. Losing the performer ends the entry for good, because no other
 * object may take its place.
 */
#include "ai/Perform_Individual_Upgrade_Entry.h"

#include "ai/AI_Save_Keywords.h"
#include "ai/Entry_World.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Upgrade_Blueprint.h"
#include "objects/Server_Order_Processor.h"
#include "orders/Server_Order.h"
#include "players/Server_Settlement.h"

Perform_Individual_Upgrade_Entry::~Perform_Individual_Upgrade_Entry() { Cancel(); }

int32_t Perform_Individual_Upgrade_Entry::Tick(Server_Settlement &) {
  Server_Order_Processor *const queue = performer != nullptr ? Entry_World::Queue_Of(*performer) : nullptr;
  const Order_Blueprint *const execute = upgrade != nullptr ? upgrade->Get_Executing_Order() : nullptr;
  // Without a performer, a queue or an executing order, waiting would not help, so the entry gives
  // up at once.
  if (queue == nullptr || execute == nullptr) {
    return TICK_IMPOSSIBLE;
  }
  int32_t mode = Order_Processor::MODE_REPLACE;
  switch (queue->Evaluate_Order(execute, mode, nullptr, nullptr, false)) {
    case ORDER_IMPOSSIBLE:
      return TICK_IMPOSSIBLE;
    case ORDER_WARNING:
    case ORDER_AVAILABLE:
      break;
    default:
      // An answer that is neither impossible, a warning nor available leaves the entry waiting,
      // and the order is evaluated afresh at the next tick.
      return TICK_WAITING;
  }
  // The mode passed on is whatever the variable holds after the evaluation, which it entered as
  // MODE_REPLACE.
  order = queue->Issue_Order_On(execute, mode, nullptr);
  if (order == nullptr) {
    return TICK_WAITING;
  }
  Observe(*order);
  Entry_World::Report_Order(*queue, *execute, nullptr);
  return TICK_ENGAGED;
}

void Perform_Individual_Upgrade_Entry::Order_State_Changed(const int32_t *const state, Order &changed) {
  // Ignores changes without a state, changes of other orders, and states that do not end the
  // order.
  if (state == nullptr || &changed != order || !Is_Finished_State(*state)) {
    return;
  }
  Stop_Observing(*order);
  // The outcome is read while the order pointer is still set. The pointer is cleared before the
  // report, so that a retry starts with no order.
  const bool done = Done(*state, *order);
  order = nullptr;
  Report(done ? REPORT_FINISHED : REPORT_RETRY);
}

void Perform_Individual_Upgrade_Entry::Cancel() {
  Call_Off(order);
  Let_Go(performer);
}

// The upgrade is this one object's to do: without it nothing is left.
bool Perform_Individual_Upgrade_Entry::Release_Safe_Reference(Safe_Reference_Target *const target,
                                                              const int32_t reason) {
  if (!Let_Go_If_Held(performer, target, reason)) {
    return Report_Unknown_Safe_Reference(reason);
  }
  // The performer has been let go by now, so what remains for Cancel is to call off an order still
  // under way.
  Cancel();
  Report(REPORT_IMPOSSIBLE);
  return true;
}

bool Perform_Individual_Upgrade_Entry::Is_Like(const Schedule_Entry &other) const {
  const auto *const like = dynamic_cast<const Perform_Individual_Upgrade_Entry *>(&other);
  return like != nullptr && like->performer == performer && like->upgrade == upgrade;
}

bool Perform_Individual_Upgrade_Entry::Save(Text_File_Writer &writer) {
  writer.Write_Keyword_Quoted(AI_Save_Keyword::PERFORM_INDIVIDUAL_UPGRADE,
                              upgrade != nullptr ? upgrade->Get_Name() : "", NO_LINE_END);
  writer.Write_Int(performer != nullptr ? performer->Network_Id() : 0, LINE_END);
  writer.Indent();
  if (order != nullptr) {
    Write_Order_Reference(writer, *order);
  }
  writer.Unindent();
  writer.Write_Indented_Keyword(AI_Save_Keyword::END_PERFORM_INDIVIDUAL_UPGRADE, LINE_END);
  return true;
}

bool Perform_Individual_Upgrade_Entry::Load(Text_File_Parser &parser) {
  upgrade = Upgrade_Blueprint::Registry.Find_From_Parser(parser);
  Hold(performer, Read_Object(parser));
  while (parser.Next_Keyword()) {
    switch (parser.Get_Keyword()) {
      case END_OF_BLOCK:
        parser.End_Block();
        return true;
      case AI_Save_Keyword::ORDER_ASSIGNED:
        // A new order replaces the current one only if it could be read and differs from it; the
        // old one is then no longer observed, so that its changes do not reach this entry.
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
