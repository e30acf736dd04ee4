/*
 * Pairs the keyword numbers of saved order queues with their words, in one table shared by all
 * callers.
 */
#include "orders/Order_Keywords.h"

#include "core/Keyword_Table.h"

namespace Order_Keywords {

// Words registered by older saves but never written are kept so that such
// lines are recognised and skipped.
const Keyword_Table &Table() {
  // Built at the first call and kept until the program ends, so the returned reference stays
  // valid. The numbers 14003, 14004 and 14010 have no constant in the header but are taken; a new
  // constant must avoid them and needs its own entry here.
  static const Keyword_Table table = {
      {ORDER_CONFIGURATION, "ORDER_CONFIGURATION"},
      {END_ORDER_CONFIGURATION, "END_ORDER_CONFIGURATION"},
      {UNIQUE_ORDER_ID, "UNIQUE_ORDER_ID"},
      {14003, "IDLE_ANIM_START_TIME"},
      {14004, "CURRENT_ORDER"},
      {ORDER, "ORDER"},
      {END_ORDER, "END_ORDER"},
      {PROCESS_STATE, "PROCESS_STATE"},
      {ORDER_ID, "ORDER_ID"},
      {UNIQUE_TASK_ID, "UNIQUE_TASK_ID"},
      {14010, "OVERRIDE_CYCLIC"},
      {TASK, "TASK"},
      {END_TASK, "END_TASK"},
      {CURRENT_TASK, "CURRENT_TASK"},
      {CYCLED, "CYCLED"},
      {TASK_ID, "TASK_ID"},
      {TRIGGERS_STARTED, "TRIGGERS_STARTED"},
      {TRIGGER, "TRIGGER"},
      {END_TRIGGER, "END_TRIGGER"},
      {START_SEQUENCE_EXECUTED, "START_SEQUENCE_EXECUTED"},
      {FACE_TOWARDS, "FACE_TOWARDS"},
      {DESTINATION, "DESTINATION"},
      {TARGET, "TARGET"},
  };
  return table;
}

}  // namespace Order_Keywords
