#pragma once

#include "orders/Task.h"

class Server_Building;

// A building working on an upgrade. The task's triggers drive the work and
// the game set's actions end it; what the upgrade changes is theirs too.
class Task_Upgrade : public Task {
 public:
  using Task::Task;

  const char *Get_Kind_Name() const override { return "Upgrade"; }
  int32_t Task_Interface() const override { return TASK_UPGRADE_ID; }

  bool Initialise(const Order_Parameters &parameters) override;
  bool Start() override;
  bool Update() override;
  // The building's animation goes back to rest unless the building is gone.
  bool Terminate() override;
  void Resolve_References() override;

 private:
  Server_Building *Building() const;
  // Waits while a filter condition fails for the building's player.
  void Begin();
  void Start_Working();

  bool working = false;
};
