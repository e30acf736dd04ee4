#pragma once

#include "gameset/Action_Sequence.h"
#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Client_Side_Object;
class Condition_Blueprint;
class Equation_Blueprint;
class Server_Side_Object;
class Task_Blueprint;

// What kind of thing an order does; the CLASS_TYPE word of the block.
enum Order_Class_Type : int32_t {
  ORDER_CLASS_NONE = -1,
  ORDER_CLASS_OBJECT_REFERENCE = 0,
  ORDER_CLASS_ATTACK = 1,
  ORDER_CLASS_MOVE = 2,
  ORDER_CLASS_FACE_TOWARDS = 3,
  ORDER_CLASS_SPAWN = 4,
  ORDER_CLASS_MISSILE = 5,
  ORDER_CLASS_UPGRADE = 6,
  ORDER_CLASS_BUILD = 7,
  ORDER_CLASS_REPAIR = 8,
  ORDER_CLASS_FORMATION_CREATE = 9,
  ORDER_CLASS_FORMATION_DISBAND = 10,
  ORDER_CLASS_UNKNOWN = 11,
};

// The CLASS_TYPE word of a class (null for none or an unknown one), and the
// class of a word in any case (ORDER_CLASS_UNKNOWN for no class).
const char *Order_Class_Type_Name(Order_Class_Type type);
Order_Class_Type Order_Class_Type_Of(const char *word);

// Whether an object may take an order now, worst first. The order
// processors accept ORDER_WARNING and ORDER_AVAILABLE.
enum Order_Assessment : int32_t {
  ORDER_IMPOSSIBLE = 1,
  ORDER_WAIT = 2,
  ORDER_WARNING = 3,
  ORDER_AVAILABLE = 4,
};

// The action sequences of an order, one per step of its life.
enum class Order_Sequence : int32_t {
  INITIALISATION,
  START,
  SUSPENSION,
  RESUMPTION,
  CANCELLATION,
  TERMINATION,
  COUNT,
};

// An order: what an object does, as a list of tasks, the conditions under
// which it may be given and the scripts it runs as it goes.
class Order_Blueprint : public Named_Blueprint {
 public:
  // Behaviour flags of the FLAG lines.
  static constexpr uint32_t CYCLE_ORDER = 1;
  static constexpr uint32_t CANNOT_INTERRUPT_ORDER = 2;
  static constexpr uint32_t OVERRIDE_NON_INTERRUPTIBLE_ORDERS = 4;
  static constexpr uint32_t OFFERED_BY_BUILDINGS = 8;

  explicit Order_Blueprint(Text_File_Parser &parser);
  ~Order_Blueprint() override;

  const char *Get_Type_Name() const override { return "Order"; }
  // The order's lines, then the named blueprint's keywords. At the end of
  // the block an order without a known class or with an undeclared
  // category is invalid.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  // ORDER_CLASS_NONE until a CLASS_TYPE line is read.
  Order_Class_Type Get_Class_Type() const { return classType; }
  // The index of the IN_ORDER_CATEGORY name in the game set's order
  // categories; 0 when none was given.
  int32_t Get_Category() const { return category; }
  uint32_t Get_Flags() const { return flags; }
  bool Has_Flag(const uint32_t flag) const { return (flags & flag) != 0; }
  size_t Get_Task_Count() const { return tasks.size(); }
  // Null for an index outside the task list.
  const Task_Blueprint *Get_Task(int32_t index) const;

  const std::vector<const Equation_Blueprint *> &Get_Pre_Conditions() const { return preConditions; }
  const std::vector<const Condition_Blueprint *> &Get_Impossible_Conditions() const { return impossible; }
  const std::vector<const Condition_Blueprint *> &Get_Wait_Conditions() const { return wait; }
  const std::vector<const Condition_Blueprint *> &Get_Warning_Conditions() const { return warning; }
  // Running a script changes nothing of the blueprint, yet runs are not
  // const: the sequences are the order's to run.
  Action_Sequence &Get_Sequence(Order_Sequence which) const { return sequences[static_cast<size_t>(which)]; }

  // Whether the object may take the order. When failed is given, the
  // condition that made it impossible or wait, or every warning condition
  // that failed, is appended to it; failing pre-conditions list nothing.
  Order_Assessment Assess_Server(Server_Side_Object &object,
                                 std::vector<const Condition_Blueprint *> *failed = nullptr) const;
  Order_Assessment Assess_Client(Client_Side_Object &object,
                                 std::vector<const Condition_Blueprint *> *failed = nullptr) const;
  // Every pre-condition positive on the object; true without any. A missing
  // object holds none of them.
  bool Pre_Conditions_Hold(Server_Side_Object *object) const;

  static inline Named_Blueprint_Mapper<Order_Blueprint> Registry;

 private:
  void Parse_Class_Type(Text_File_Parser &parser);
  void Parse_Flag(Text_File_Parser &parser);
  void Parse_Category(Text_File_Parser &parser);
  void Parse_Task(Text_File_Parser &parser);
  void Parse_Pre_Condition(Text_File_Parser &parser);
  static void Parse_Condition(Text_File_Parser &parser, std::vector<const Condition_Blueprint *> &list);
  bool Parse_Sequence(Text_File_Parser &parser);
  void Finish_Block();

  Order_Class_Type classType = ORDER_CLASS_NONE;
  int32_t category = 0;
  uint32_t flags = 0;
  std::vector<const Task_Blueprint *> tasks;
  std::vector<const Equation_Blueprint *> preConditions;
  std::vector<const Condition_Blueprint *> impossible;
  std::vector<const Condition_Blueprint *> wait;
  std::vector<const Condition_Blueprint *> warning;
  mutable Action_Sequence sequences[static_cast<size_t>(Order_Sequence::COUNT)];
};
