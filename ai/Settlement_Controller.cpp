/*
 * Keeps a list of finder and work order pairs for one settlement and runs each when its time slot
 * comes. Registration, from a caller or from Load, draws a slot from next_ai_slot; the tick draws
 * another for each run, finds candidates from the settlement and hands them to work_order_assign.
 * Losses take a separate path, through Loss_Listener to the equilibrium schedule. Init must set
 * the settlement first, since without one the tick does nothing and losses are not passed on.
 */
#include "ai/Settlement_Controller.h"

#include "ai/AI_Controller.h"
#include "ai/AI_Save_Keywords.h"
#include "ai/AI_Slots.h"
#include "ai/Equilibrium_Schedule.h"
#include "ai/Work_Order_Assignment.h"
#include "clientserver/Server.h"
#include "core/Diagnostic_Trace.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "ai/Work_Order_Blueprint.h"
#include "players/Server_Settlement.h"

#include <string>

Settlement_Controller::~Settlement_Controller() = default;

bool Settlement_Controller::Init(AI_Controller *const newController, Server_Settlement *const newSettlement) {
  controller = newController;
  settlement = newSettlement;
  return true;
}

void Settlement_Controller::Register_Work_Order(const Object_Finder_Blueprint *const finder,
                                                const Work_Order_Blueprint *const workOrder) {
  if (finder == nullptr || workOrder == nullptr) {
    return;
  }
  const int32_t slot = next_ai_slot();
  for (Work_Order_Entry &entry : workOrders) {
    if (entry.finder == finder) {
      // A finder registered again keeps its place in the list but loses its old work order and
      // slot, so one finder never has two entries.
      entry.workOrder = workOrder;
      entry.nextSlot = slot;
      return;
    }
  }
  workOrders.push_back({finder, workOrder, slot});
}

void Settlement_Controller::settlement_controller_tick() {
  const Server *const server = Server::Instance();
  if (server == nullptr || settlement == nullptr) {
    return;
  }
  const int32_t now = server->Update_Id();
  // By index: a run gives orders, whose scripts may register more work.
  for (size_t i = 0; i < workOrders.size(); ++i) {
    // At tick 100 an entry with slot 100 runs and one with slot 101 waits; a slot already passed
    // still runs.
    if (now < workOrders[i].nextSlot) {
      continue;
    }
    // Drawn before the run, so that a slot set by a registration during the run is not
    // overwritten, and drawn even when the finder finds nothing.
    workOrders[i].nextSlot = next_ai_slot();
    // A copy, because a registration during the run can grow the vector and move its elements.
    const Work_Order_Entry entry = workOrders[i];
    Server_Finder_Result_List candidates;
    if (entry.finder->Find_Server(*settlement, candidates)) {
      work_order_assign(*entry.workOrder, candidates, *settlement);
    }
  }
}

void Settlement_Controller::Report_Character_Lost(Server_Side_Object &character) {
  if (Equilibrium_Schedule *const schedule = Loss_Listener()) {
    schedule->Character_Lost(character, *settlement);
  }
}

void Settlement_Controller::Report_Building_Lost(Server_Side_Object &building) {
  if (Equilibrium_Schedule *const schedule = Loss_Listener()) {
    schedule->Building_Lost(building, *settlement);
  }
}

Equilibrium_Schedule *Settlement_Controller::Loss_Listener() const {
  // Callers use the settlement without a check of their own, so a missing settlement must give
  // null here.
  return controller != nullptr && settlement != nullptr ? controller->Get_Equilibrium_Schedule() : nullptr;
}

bool Settlement_Controller::Save(Text_File_Writer &writer) const {
  for (const Work_Order_Entry &entry : workOrders) {
    writer.Write_Indented_Keyword(AI_Save_Keyword::ACTIVE_WORK_ORDER, NO_LINE_END);
    writer.Write_Quoted_String(entry.finder->Get_Name(), NO_LINE_END);
    writer.Write_Int(entry.nextSlot, NO_LINE_END);
    writer.Write_Quoted_String(entry.workOrder->Get_Name(), LINE_END);
  }
  return true;
}

bool Settlement_Controller::Load(Text_File_Parser &parser) {
  while (parser.Next_Keyword()) {
    if (parser.Get_Keyword() == END_OF_BLOCK) {
      parser.End_Block();
      return true;
    }
    if (parser.Get_Keyword() != AI_Save_Keyword::ACTIVE_WORK_ORDER) {
      continue;
    }
    std::string finderName;
    parser.Read_Quoted_String(finderName, CONSUME);
    const Object_Finder_Blueprint *const finder = Object_Finder_Blueprint::Registry.Find_By_Name(finderName);
    // The saved slot is passed over: a loaded entry takes its turn afresh.
    int32_t savedSlot = 0;
    parser.Read_Int(savedSlot, CONSUME);
    std::string workOrderName;
    parser.Read_Quoted_String(workOrderName, CONSUME);
    const Work_Order_Blueprint *const workOrder = Work_Order_Blueprint::Registry.Find_By_Name(workOrderName);
    if (finder == nullptr || workOrder == nullptr) {
      Diagnostic_Trace("Warning: %s: saved work order \"%s\" of finder \"%s\" left out: the game set has no %s of "
                       "that name.\n",
                       parser.Get_Located_Line().c_str(), workOrderName.c_str(), finderName.c_str(),
                       finder == nullptr ? "finder" : "work order");
      continue;
    }
    // Goes through the normal registration, so a finder saved twice ends as one entry with the
    // later work order.
    Register_Work_Order(finder, workOrder);
  }
  return false;
}
