/*
 * Keeps one table of maker functions, indexed by task kind, which Install writes and Find reads.
 * Only the face-towards kind is filled from the start; the other kinds stay null until a maker is
 * installed.
 */
#include "orders/Task_Makers.h"

#include "orders/Task_Face_Towards.h"

#include <array>

namespace {

constexpr int32_t FIRST_TASK_KIND = ORDER_CLASS_OBJECT_REFERENCE;
constexpr int32_t LAST_TASK_KIND = ORDER_CLASS_FORMATION_CREATE;

std::unique_ptr<Task> Make_Face_Towards(const Task_Blueprint *const blueprint, const uint8_t id) {
  return std::make_unique<Task_Face_Towards>(blueprint, id);
}

// Constant-initialised, so an install made while other statics are built
// is not undone.
constinit std::array<Task_Makers::Maker, LAST_TASK_KIND - FIRST_TASK_KIND + 1> makers = [] {
  // Value-initialised, so a kind without a maker reads as null.
  std::array<Task_Makers::Maker, LAST_TASK_KIND - FIRST_TASK_KIND + 1> table{};
  table[ORDER_CLASS_FACE_TOWARDS - FIRST_TASK_KIND] = &Make_Face_Towards;
  return table;
}();

}  // namespace

bool Task_Makers::Makes_Tasks(const Order_Class_Type kind) {
  return kind >= FIRST_TASK_KIND && kind <= LAST_TASK_KIND;
}

bool Task_Makers::Install(const Order_Class_Type kind, const Maker maker) {
  if (!Makes_Tasks(kind)) {
    return false;
  }
  // The first kind lands in slot 0; the range check above keeps the index inside the table.
  makers[static_cast<size_t>(kind - FIRST_TASK_KIND)] = maker;
  return true;
}

Task_Makers::Maker Task_Makers::Find(const Order_Class_Type kind) {
  return Makes_Tasks(kind) ? makers[static_cast<size_t>(kind - FIRST_TASK_KIND)] : nullptr;
}
