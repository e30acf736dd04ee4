#pragma once

#include "core/Safe_Referencer.h"
#include "gameset/Object_Referencing_Task.h"
#include "orders/Task_Move.h"

// The task of an order that acts on another object: its performer goes to
// the target and works on it. The target is held by a safe reference under
// the reason of the task's category, so the target knows who works on it,
// and the task forgets a target that goes away.
class Task_Object_Reference : public Task_Move, public Safe_Referencer, public Object_Referencing_Task {
 public:
  // Without a game set no category reason exists, and no target is held.
  Task_Object_Reference(const Task_Blueprint *blueprint, uint8_t id, Server_Side_Object *performer,
                        Server_Side_Object *target);
  ~Task_Object_Reference() override;
  Task_Object_Reference(const Task_Object_Reference &) = delete;
  Task_Object_Reference &operator=(const Task_Object_Reference &) = delete;

  const char *Get_Kind_Name() const override { return "Object Reference"; }
  int32_t Task_Interface() const override { return TASK_OBJECT_REFERENCE_ID; }
  Server_Side_Object *Get_Target() const override { return target; }
  Server_Side_Object *Performer() const override { return performer; }
  bool Is_Active() const override { return State() == PROCESS_ACTIVE; }
  bool Release_Safe_Reference(Safe_Reference_Target *released, int32_t releasedReason) override;

 private:
  Server_Side_Object *performer;
  Server_Side_Object *target = nullptr;
  int32_t reason = -1;
};
