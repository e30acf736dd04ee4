#pragma once

#include "core/Safe_Referencer.h"
#include "gameset/Finder_Action_Blueprint.h"
#include "gameset/Running_Context_Stack.h"

#include <cstdint>

class Order_Assignment_Blueprint;

// ASSIGN_ORDER_VIA "assignment" finder: each found object with an order
// queue gets the named assignment's order. Giving an order runs the order's
// sequences, which may destroy the context; the context stays guarded on the
// action's own stack until the run ends.
class Assign_Order_Via_Blueprint : public Finder_Action_Blueprint, public Safe_Referencer {
 public:
  // Invalid unless the name is a registered order assignment and the finder
  // reads.
  explicit Assign_Order_Via_Blueprint(Text_File_Parser &parser);

  void Execute(Server_Side_Object *context) override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  const Order_Assignment_Blueprint &Get_Assignment() const { return *assignment; }

 private:
  const Order_Assignment_Blueprint *assignment = nullptr;
  Running_Context_Stack stack;
};
