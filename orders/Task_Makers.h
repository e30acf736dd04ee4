#pragma once

#include "gameset/Order_Blueprint.h"

#include <cstdint>
#include <memory>

class Task;
class Task_Blueprint;

// Makes the tasks of each kind. The kinds that work on buildings,
// characters, missiles and players live with those classes above the
// orders, and their folder installs the makers where the program starts;
// the orders make only the kinds they hold themselves.
class Task_Makers {
 public:
  // A new task of the blueprint's kind with that id, not yet attached.
  using Maker = std::unique_ptr<Task> (*)(const Task_Blueprint *blueprint, uint8_t id);

  // The kinds from ORDER_CLASS_OBJECT_REFERENCE to ORDER_CLASS_FORMATION_CREATE
  // make tasks; the others make none and take no maker.
  static bool Makes_Tasks(Order_Class_Type kind);
  // Null takes the kind's maker out again; false for a kind that makes no
  // tasks.
  static bool Install(Order_Class_Type kind, Maker maker);
  // Null for a kind that makes no tasks or whose maker is not installed.
  static Maker Find(Order_Class_Type kind);
};
