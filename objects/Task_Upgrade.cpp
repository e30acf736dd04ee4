/*
 * Works an upgrade on a building in two stages. Start tries Begin at once, and while a filter
 * condition fails Update tries it again. Once Begin has run the start sequence, the next Update
 * calls Start_Working, and from then on Update fires the triggers. The start-sequence flag and
 * working keep the stages apart.
 */
#include "objects/Task_Upgrade.h"

#include "clientserver/Server.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Task_Blueprint.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "objects/Server_Building.h"

Server_Building *Task_Upgrade::Building() const { return dynamic_cast<Server_Building *>(Get_Performer()); }

bool Task_Upgrade::Initialise(const Order_Parameters &parameters) {
  if (State() != PROCESS_NEW) {
    return false;
  }
  Task::Initialise(parameters);
  return true;
}

void Task_Upgrade::Begin() {
  Server_Building *const building = Building();
  if (building == nullptr || Blueprint() == nullptr) {
    // Only buildings upgrade; anything else has nothing to work on.
    Complete();
    return;
  }
  const Server_Side_Object *const owner = building->Owning_Player();
  Server *const server = Server::Instance();
  Server_Side_Object *const player =
      owner != nullptr && server != nullptr ? server->Find_Object(owner->Network_Id()) : nullptr;
  for (const Equation_Blueprint *const condition : Blueprint()->Get_Filter_Conditions()) {
    // The negated comparison makes a value of exactly 0, or NaN, keep the upgrade waiting. Without
    // a player a condition counts as failed, but a blueprint with no conditions starts even then.
    if (player == nullptr || !(condition->Evaluate_Server(*player) > 0.0f)) {
      return;
    }
  }
  // Done only after the conditions pass, so a waiting attempt leaves the building's item
  // untouched.
  building->Set_Item(Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_HIT_POINTS_OF_OBJECT_BEING_SPAWNED), 0.0f);
  Create_Runtime_Triggers();
  Run(Task_Sequence::START);
  Set_Start_Sequence_Executed(true);
}

void Task_Upgrade::Start_Working() {
  working = true;
  if (Server_Building *const building = Building(); building != nullptr && Blueprint() != nullptr) {
    Blueprint()->Play_Animation(*building);
  }
  Create_Runtime_Triggers();
}

bool Task_Upgrade::Start() {
  if (!Task::Start()) {
    return false;
  }
  working = false;
  Begin();
  return true;
}

bool Task_Upgrade::Update() {
  if (Is_Finished()) {
    return false;
  }
  if (!Start_Sequence_Executed()) {
    if (State() == PROCESS_ACTIVE) {
      Begin();
    }
    return true;
  }
  if (!working) {
    Start_Working();
  }
  Fire_Triggers();
  return true;
}

bool Task_Upgrade::Terminate() {
  if (!Task::Terminate()) {
    return false;
  }
  if (Server_Building *const building = Building(); building != nullptr && !building->Is_Terminated()) {
    building->Play_Animation(0, true);
  }
  return true;
}

void Task_Upgrade::Resolve_References() {
  if (State() == PROCESS_ACTIVE) {
    // With the flag set, Update does not go back to Begin, which would zero the building's item
    // and run the START sequence again.
    Set_Start_Sequence_Executed(true);
    Start_Working();
  }
}
