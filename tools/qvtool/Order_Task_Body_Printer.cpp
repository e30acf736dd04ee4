/*
 * Writes the detail lines of one order or task blueprint to standard output. The entry point at
 * the end picks the printer by the blueprint's dynamic type; both printers open with the same head
 * line, add what is particular to their kind, and close with the sequences that hold actions. The
 * name tables are read by position, with a bit number or an enum value as the index, so their
 * order has to follow the game set's own numbering. No state is kept between calls.
 */
#include "tools/qvtool/Order_Task_Body_Printer.h"

#include "core/Text_Encoding.h"
#include "gameset/Condition_Blueprint.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Internal_Trigger_Blueprint.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Task_Blueprint.h"
#include "gameset/Value_Determination_Blueprint.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Game-set text is ANSI; the terminal takes UTF-8.
std::string Order_Task_Shown(const std::string &ansi) { return Wide_To_Utf8(Ansi_To_Wide(ansi)); }

// Entry i names bit i, so a new flag goes at the place of its bit: flags 0x5 has bits 0 and 2 set
// and prints CYCLE_ORDER OVERRIDE_NON_INTERRUPTIBLE_ORDERS.
const char *const ORDER_FLAG_NAMES[] = {"CYCLE_ORDER", "CANNOT_INTERRUPT_ORDER", "OVERRIDE_NON_INTERRUPTIBLE_ORDERS",
                                        "OFFERED_BY_BUILDINGS"};
// Covers bits 0 to 8; a set bit above those has no name here and is passed over.
const char *const TASK_FLAG_NAMES[] = {"TERMINATE_ENTIRE_ORDER_IF_NO_TARGET",
                                       "REJECT_TARGET_IF_IT_IS_TERMINATED",
                                       "USE_PREVIOUS_TASK_TARGET",
                                       "USES_ATTACHMENT_PATH",
                                       "IDENTIFY_TARGET_EACH_CYCLE",
                                       "REQUIRE_CLEAR_LINE_OF_SIGHT",
                                       "PATHFIND_TO_SHORE",
                                       "HAS_PATH_BLOCKED_SEQUENCE",
                                       "REEVALUATE_IF_MOVABLE_TARGET_BLOCKED"};
const char *const ORDER_SEQUENCE_NAMES[] = {"INITIALISATION", "START", "SUSPENSION", "RESUMPTION", "CANCELLATION",
                                            "TERMINATION"};
const char *const TASK_SEQUENCE_NAMES[] = {
    "INITIALISATION", "START",        "FIRST_CYCLIC_TASK", "PROXIMITY_SATISFIED", "PROXIMITY_DISSATISFIED",
    "PATH_BLOCKED",   "MOVEMENT_STARTED", "MOVEMENT_COMPLETED", "SUSPENSION",      "RESUMPTION",
    "CANCELLATION",   "TERMINATION"};
const char *const ATTACHMENT_CATEGORY_NAMES[] = {"POINT_TO_POINT", "ENTRY_EXIT", "DELIVERY",
                                                 "ATTACK",         "SPAWN",      "ACTIVITY_PATH"};
// These stop the build when an enum grows and its table does not, which would otherwise be read
// past its end. They compare counts alone, so two swapped names still compile.
static_assert(std::size(ORDER_SEQUENCE_NAMES) == static_cast<size_t>(Order_Sequence::COUNT));
static_assert(std::size(TASK_SEQUENCE_NAMES) == static_cast<size_t>(Task_Sequence::COUNT));
static_assert(std::size(ATTACHMENT_CATEGORY_NAMES) == ATTACHMENT_ACTIVITY_PATH + 1);

const char *Order_Task_Class_Word(const Order_Class_Type type) {
  const char *const name = Order_Class_Type_Name(type);
  // A null pointer for %s is undefined behaviour, so a type without a name prints as a question
  // mark.
  return name != nullptr ? name : "?";
}

void Print_Head(const Order_Class_Type type, const int32_t category, const Name_Registry &categories,
                const uint32_t flags, const char *const *flagNames, const size_t flagCount) {
  std::printf("      class %s category \"%s\" flags", Order_Task_Class_Word(type),
              Order_Task_Shown(categories.Get(category)).c_str());
  bool any = false;
  for (size_t bit = 0; bit < flagCount; ++bit) {
    // flagCount must not exceed 32, as a shift by the full width of uint32_t is undefined.
    if ((flags & (uint32_t(1) << bit)) != 0) {
      std::printf(" %s", flagNames[bit]);
      any = true;
    }
  }
  // The dash tells that no named flag is set, so the label is not left without a value.
  std::printf("%s\n", any ? "" : " -");
}

// Entries must not be null; an empty list leaves no line at all, not even its label.
template <typename T>
void Print_Named(const char *label, const std::vector<const T *> &list) {
  for (const T *const entry : list) {
    std::printf("      %s \"%s\"\n", label, Order_Task_Shown(entry->Get_Name()).c_str());
  }
}

// The sequences with actions, each with its number of actions.
template <typename Sequence, typename Blueprint_Type>
void Print_Sequences(const Blueprint_Type &blueprint, const char *const *names, const size_t count) {
  // The index serves as enum value and table position at once, so both must run from 0 without
  // gaps.
  for (size_t i = 0; i < count; ++i) {
    const size_t actions = blueprint.Get_Sequence(static_cast<Sequence>(i)).Size();
    if (actions != 0) {
      std::printf("      sequence %s %zu\n", names[i], actions);
    }
  }
}

void Print_Order(const Order_Blueprint &order) {
  Print_Head(order.Get_Class_Type(), order.Get_Category(), Game_Set::Order_Categories, order.Get_Flags(),
             ORDER_FLAG_NAMES, std::size(ORDER_FLAG_NAMES));
  for (int32_t i = 0; i < static_cast<int32_t>(order.Get_Task_Count()); ++i) {
    std::printf("      task \"%s\"\n", Order_Task_Shown(order.Get_Task(i)->Get_Name()).c_str());
  }
  Print_Named("pre-condition", order.Get_Pre_Conditions());
  Print_Named("impossible", order.Get_Impossible_Conditions());
  Print_Named("wait", order.Get_Wait_Conditions());
  Print_Named("warning", order.Get_Warning_Conditions());
  Print_Sequences<Order_Sequence>(order, ORDER_SEQUENCE_NAMES, std::size(ORDER_SEQUENCE_NAMES));
}

void Print_Task(const Task_Blueprint &task) {
  Print_Head(task.Get_Class_Type(), task.Get_Category(), Game_Set::Task_Categories, task.Get_Flags(),
             TASK_FLAG_NAMES, std::size(TASK_FLAG_NAMES));
  if (task.Get_Target_Finder() != nullptr) {
    std::printf("      target \"%s\"\n", Order_Task_Shown(task.Get_Target_Finder()->Get_Name()).c_str());
  }
  // Both categories are used as table indexes just as they come, so they must lie between 0 and
  // ATTACHMENT_ACTIVITY_PATH.
  std::printf("      attachment paths %s from %s\n", ATTACHMENT_CATEGORY_NAMES[task.Get_Attachment_Path_Category()],
              ATTACHMENT_CATEGORY_NAMES[task.Get_Source_Attachment_Path_Category()]);
  // Four independent parts make this line: with none of them set it reads "animation - once", with
  // all four "animation selected looping to fit to fraction".
  std::printf("      animation %s%s%s%s\n", task.Get_Animation_Selector() != nullptr ? "selected" : "-",
              task.Get_Loop_Animation() ? " looping" : " once", task.Get_Fit_Duration() != nullptr ? " to fit" : "",
              task.Get_Synchronising_Fraction() != nullptr ? " to fraction" : "");
  if (task.Get_Proximity() != nullptr) {
    std::printf("      proximity %s\n", task.Get_Proximity()->Describe().c_str());
  }
  Print_Named("filter", task.Get_Filter_Conditions());
  for (const auto &trigger : task.Get_Triggers()) {
    std::printf("      trigger \"%s\" %zu\n", trigger->Get_Type_Name(), trigger->Get_Actions().Size());
  }
  Print_Sequences<Task_Sequence>(task, TASK_SEQUENCE_NAMES, std::size(TASK_SEQUENCE_NAMES));
}

}  // namespace

// The pointer form of dynamic_cast gives null on a mismatch instead of throwing, which lets the
// second test follow the first.
void Print_Order_Or_Task_Body(const Blueprint &blueprint) {
  if (const auto *const order = dynamic_cast<const Order_Blueprint *>(&blueprint)) {
    Print_Order(*order);
  } else if (const auto *const task = dynamic_cast<const Task_Blueprint *>(&blueprint)) {
    Print_Task(*task);
  }
}
