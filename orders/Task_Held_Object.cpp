/*
 * Keeps one object for a task through a back reference registered in the holder's name, replacing
 * the earlier one on each Hold.
 */
#include "orders/Task_Held_Object.h"

#include "clientserver/Server_Side_Object.h"
#include "gameset/Game_Set.h"
#include "gameset/Task_Blueprint.h"

void Task_Held_Object::Hold(Server_Side_Object *const held, const Task_Blueprint *const blueprint) {
  Drop();
  const Game_Set *const gameSet = Game_Set::Get_Current();
  if (held == nullptr || gameSet == nullptr) {
    return;
  }
  // Kept because Drop must release with the same reason; a negative one leaves nothing held.
  reason = gameSet->Get_Task_Category_Reason_Id(blueprint == nullptr ? 0 : blueprint->Get_Category());
  if (reason < 0) {
    return;
  }
  object = held;
  object->Add_Back_Reference(&holder, reason, __LINE__, __FILE__);
}

void Task_Held_Object::Drop() {
  if (object != nullptr) {
    object->Release_Back_Reference(&holder, reason, __LINE__, __FILE__);
    object = nullptr;
  }
}

// Both object and reason must match.
bool Task_Held_Object::Is(const Safe_Reference_Target *const released, const int32_t releasedReason) const {
  return object != nullptr && released == object && releasedReason == reason;
}
