#include "objects/Object_Task_Kinds.h"

#include "objects/Task_Missile.h"
#include "objects/Task_Move.h"
#include "objects/Task_Object_Reference.h"
#include "objects/Task_Spawn.h"
#include "objects/Task_Upgrade.h"
#include "orders/Task_Makers.h"

#include <memory>

namespace {

template <typename Kind>
std::unique_ptr<Task> Make(const Task_Blueprint *const blueprint, const uint8_t id) {
  return std::make_unique<Kind>(blueprint, id);
}

}  // namespace

void Add_Object_Task_Kinds() {
  Task_Makers::Install(ORDER_CLASS_MOVE, &Make<Task_Move>);
  Task_Makers::Install(ORDER_CLASS_SPAWN, &Make<Task_Spawn>);
  Task_Makers::Install(ORDER_CLASS_MISSILE, &Make<Task_Missile>);
  Task_Makers::Install(ORDER_CLASS_UPGRADE, &Make<Task_Upgrade>);
  // The kinds that work on another object.
  for (const Order_Class_Type kind : {ORDER_CLASS_OBJECT_REFERENCE, ORDER_CLASS_ATTACK, ORDER_CLASS_BUILD,
                                      ORDER_CLASS_REPAIR, ORDER_CLASS_FORMATION_CREATE}) {
    Task_Makers::Install(kind, &Make<Task_Object_Reference>);
  }
}
