/*
 * Maps task kinds to functions that build the matching task class. One constant table drives both
 * installing the makers and checking that they are there, so a kind added to the table is covered
 * by both functions.
 */
#include "objects/Object_Task_Kinds.h"

#include "objects/Task_Missile.h"
#include "objects/Task_Move.h"
#include "objects/Task_Object_Reference.h"
#include "objects/Task_Spawn.h"
#include "objects/Task_Upgrade.h"
#include "orders/Task_Makers.h"

#include <memory>

namespace {

// Gives every task class a maker with the same signature, so that their addresses fit in one
// table.
template <typename Kind>
std::unique_ptr<Task> Make(const Task_Blueprint *const blueprint, const uint8_t id) {
  return std::make_unique<Kind>(blueprint, id);
}

struct Task_Kind_Maker {
  Order_Class_Type kind;
  Task_Makers::Maker maker;
};

// The kinds that work on another object make object reference tasks.
constexpr Task_Kind_Maker TASK_KIND_MAKERS[] = {
    {ORDER_CLASS_MOVE, &Make<Task_Move>},
    {ORDER_CLASS_SPAWN, &Make<Task_Spawn>},
    {ORDER_CLASS_MISSILE, &Make<Task_Missile>},
    {ORDER_CLASS_UPGRADE, &Make<Task_Upgrade>},
    {ORDER_CLASS_OBJECT_REFERENCE, &Make<Task_Object_Reference>},
    {ORDER_CLASS_ATTACK, &Make<Task_Object_Reference>},
    {ORDER_CLASS_BUILD, &Make<Task_Object_Reference>},
    {ORDER_CLASS_REPAIR, &Make<Task_Object_Reference>},
    {ORDER_CLASS_FORMATION_CREATE, &Make<Task_Object_Reference>},
};

}  // namespace

void Add_Object_Task_Kinds() {
  for (const Task_Kind_Maker &entry : TASK_KIND_MAKERS) {
    Task_Makers::Install(entry.kind, entry.maker);
  }
}

bool Object_Task_Kinds_Added() {
  for (const Task_Kind_Maker &entry : TASK_KIND_MAKERS) {
    // Tests only that some maker is installed for the kind, not that it is the one in the table.
    if (Task_Makers::Find(entry.kind) == nullptr) {
      return false;
    }
  }
  return true;
}
