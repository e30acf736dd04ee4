/*
 * Ties a task to the object it works on. The constructor registers the task with the target, and
 * that registration ends once, either in Release_Safe_Reference or in the destructor.
 */
#include "orders/Task_Object_Reference.h"

#include "clientserver/Server_Side_Object.h"
#include "gameset/Game_Set.h"
#include "gameset/Task_Blueprint.h"

Task_Object_Reference::Task_Object_Reference(const Task_Blueprint *const blueprint, const uint8_t id,
                                             Server_Side_Object *const performer, Server_Side_Object *const newTarget)
    : Task_Move(blueprint, id), performer(performer) {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  if (newTarget == nullptr || gameSet == nullptr) {
    return;
  }
  // A missing blueprint counts as category 0.
  reason = gameSet->Get_Task_Category_Reason_Id(blueprint == nullptr ? 0 : blueprint->Get_Category());
  if (reason < 0) {
    return;
  }
  // Set only once a reason exists, so a non-null target means a back reference to give up.
  target = newTarget;
  target->Add_Back_Reference(this, reason, __LINE__, __FILE__);
}

Task_Object_Reference::~Task_Object_Reference() {
  if (target != nullptr) {
    target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
  }
}

bool Task_Object_Reference::Release_Safe_Reference(Safe_Reference_Target *const released,
                                                   const int32_t releasedReason) {
  if (target == nullptr || released != target || releasedReason != reason) {
    return Report_Unknown_Safe_Reference(releasedReason);
  }
  target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
  // Keeps the destructor from releasing the same reference again.
  target = nullptr;
  return true;
}
