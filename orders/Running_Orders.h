#pragma once

class Action_Sequence;
class Server_Order;

// The orders whose scripts are running, innermost last: the actions that
// end or suspend "this order" ask for the innermost one.
class Running_Orders {
 public:
  // Runs one of the blueprint's sequences for a running order, with the
  // order's object for context and the order innermost meanwhile. The label
  // names the step for readers of the code.
  static void Run_Sequence(Server_Order &order, Action_Sequence &sequence, const char *label);
  // Null when no order's sequence runs.
  static Server_Order *Innermost();
};
