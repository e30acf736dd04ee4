/*
 * Gives one order to every found object that has an order processor. Execute searches first, then
 * keeps the context on two stacks while the orders are given, and takes it off both afterwards.
 * Release_Safe_Reference serves the case where the context goes away in between.
 */
#include "behaviour/Assign_Order_Via_Blueprint.h"

#include "clientserver/Server_Side_Object.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "gameset/Behaviour_Role_Stacks.h"
#include "gameset/Order_Assignment_Blueprint.h"
#include "objects/Server_Order_Processor.h"

Assign_Order_Via_Blueprint::Assign_Order_Via_Blueprint(Text_File_Parser &parser)
    : assignment(Order_Assignment_Blueprint::Registry.Find_From_Parser(parser)) {
  if (assignment == nullptr) {
    OK = false;
    return;
  }
  Read_Own_Finder(parser);
}

void Assign_Order_Via_Blueprint::Execute(Server_Side_Object *const context) {
  const Server_Finder_Result_List found = Find(context);
  if (found.empty()) {
    return;
  }
  // A stack, not a single pointer, because an order's scripts can run this same action again
  // before the outer run ends.
  stack.Push(context);
  context->Add_Back_Reference(this, Safe_Reference_Reason_Table::UNSPECIFIED, __LINE__, __FILE__);
  // The orders' scripts know the context as the giver of their order.
  Behaviour_Role_Stacks::Order_Giver_Stack.push_back(context);
  for (Server_Side_Object *const object : found) {
    void *part = nullptr;
    if (object->Query_Interface(Server_Order_Processor::SERVER_ORDER_PROCESSOR_ID, &part)) {
      assignment->Assign(*static_cast<Server_Order_Processor *>(part));
    }
  }
  Behaviour_Role_Stacks::Order_Giver_Stack.pop_back();
  // Pop gives null when Release_Safe_Reference has already cleared the entry, so the back
  // reference is released once, by one of the two.
  if (Safe_Reference_Target *const still = stack.Pop()) {
    still->Release_Back_Reference(this, Safe_Reference_Reason_Table::UNSPECIFIED, __LINE__, __FILE__);
  }
}

bool Assign_Order_Via_Blueprint::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  if (reason != Safe_Reference_Reason_Table::UNSPECIFIED || !stack.Clear_First(target)) {
    return Report_Unknown_Safe_Reference(reason);
  }
  target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
  return true;
}
