#include "orders/Order_Keywords.h"

#include "core/Keyword_Table.h"

namespace Order_Keywords {

// Words registered by older saves but never written are kept so that such
// lines are recognised and skipped.
const Keyword_Table &Table() {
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
      {START_TIME, "START_TIME"},
      {INITIAL_POSITION, "INITIAL_POSITION"},
      {INITIAL_VELOCITY, "INITIAL_VELOCITY"},
      {DESTINATION, "DESTINATION"},
      {FIRST_EXECUTION, "FIRST_EXECUTION"},
      {LAST_DESTINATION_VALID, "LAST_DESTINATION_VALID"},
      {TARGET, "TARGET"},
      {PROXIMITY, "PROXIMITY"},
      {PROXIMITY_SATISFIED, "PROXIMITY_SATISFIED"},
      {SPAWN_BLUEPRINT, "SPAWN_BLUEPRINT"},
      {COST_DEDUCTED, "COST_DEDUCTED"},
  };
  return table;
}

const Keyword_Table &Param_Table() {
  static const Keyword_Table table = {
      {PARAM_ORDER_BLUEPRINT_NAME, "PARAM_ORDER_BLUEPRINT_NAME"},
      {PARAM_OBJECT_ID, "PARAM_OBJECT_ID"},
      {PARAM_DESTINATION, "PARAM_DESTINATION"},
      {PARAM_POSITION_TO_FACE, "PARAM_POSITION_TO_FACE"},
      {PARAM_BLOCK, "PARAM_BLOCK"},
      {END_OF_PARAM_BLOCK, "END_OF_PARAM_BLOCK"},
  };
  return table;
}

}  // namespace Order_Keywords
