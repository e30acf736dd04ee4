/*
 * Runs a sequence between a push and a pop on one file-wide stack, so a nested run makes its own
 * order innermost and gives the outer one back on return.
 */
#include "orders/Running_Orders.h"

#include "gameset/Action_Sequence.h"
#include "orders/Order_Performer.h"
#include "orders/Server_Order.h"

#include <vector>

namespace {

std::vector<Server_Order *> runningOrders;

}  // namespace

void Running_Orders::Run_Sequence(Server_Order &order, Action_Sequence &sequence, const char *) {
  // An empty sequence returns before the push, so the activity hook does not run either.
  if (sequence.Empty()) {
    return;
  }
  runningOrders.push_back(&order);
  order.Activity_Hook();
  Server_Side_Object *const context = order.Owner();
  sequence.Execute(context);
  runningOrders.pop_back();
}

Server_Order *Running_Orders::Innermost() { return runningOrders.empty() ? nullptr : runningOrders.back(); }
