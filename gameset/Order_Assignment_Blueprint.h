#pragma once

#include "gameset/Action_Sequence.h"
#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <cstdint>

class Object_Finder_Blueprint;
class Order_Blueprint;
class Server_Order_Processor;

// A named way of giving an order to an object, which scripts name in
// ASSIGN_ORDER_VIA: the order, its target, how it meets the orders already
// queued and whether its routes go first. A definition that gives no order
// at all is invalid, and fails the game set's load.
class Order_Assignment_Blueprint : public Named_Blueprint {
 public:
  // How the order joins the object's queue, in the queue's own numbers.
  static constexpr int32_t MODE_REPLACE = 0;
  static constexpr int32_t MODE_APPEND = 1;
  static constexpr int32_t MODE_APPEND_AND_START = 2;
  static constexpr int32_t MODE_PUT_FIRST = 3;

  explicit Order_Assignment_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  const char *Get_Type_Name() const override { return "Order Assignment"; }
  bool Parse_Keyword(Text_File_Parser &parser) override;

  // Gives the order to the processor's object, when its queue takes it in
  // the definition's mode (or the mode the queue changes it to).
  void Assign(Server_Order_Processor &processor) const;

  const Order_Blueprint *Get_Order() const { return order; }
  const Object_Finder_Blueprint *Get_Target_Finder() const { return targetFinder; }
  int32_t Get_Mode() const { return mode; }
  bool Is_High_Priority() const { return highPriority; }
  bool Is_Formation_Attack_Order() const { return formationAttackOrder; }
  // Read and kept with the definition; nothing runs them.
  const Action_Sequence &Get_Completion_Sequence() const { return completionSequence; }
  const Action_Sequence &Get_Flush_Sequence() const { return flushSequence; }

  static inline Named_Blueprint_Mapper<Order_Assignment_Blueprint> Registry;

 private:
  bool Read_Mode(Text_File_Parser &parser);
  bool Read_Order_End(Text_File_Parser &parser);

  const Object_Finder_Blueprint *targetFinder = nullptr;
  const Order_Blueprint *order = nullptr;
  bool formationAttackOrder = false;
  bool highPriority = false;
  // A new assignment goes first.
  int32_t mode = MODE_PUT_FIRST;
  Action_Sequence completionSequence;
  Action_Sequence flushSequence;
};
