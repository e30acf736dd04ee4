#pragma once

#include "gameset/Action_Sequence.h"
#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"
#include "gameset/Order_Blueprint.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Animation_Selector_Blueprint;
class Equation_Blueprint;
class Internal_Trigger;
class Internal_Trigger_Blueprint;
class Object_Finder_Blueprint;
class Server_Side_Object;
class Task;
class Value_Determination_Blueprint;

// Which attachment paths a task takes into and out of buildings.
enum Attachment_Path_Category : int32_t {
  ATTACHMENT_POINT_TO_POINT = 0,
  ATTACHMENT_ENTRY_EXIT = 1,
  ATTACHMENT_DELIVERY = 2,
  ATTACHMENT_ATTACK = 3,
  ATTACHMENT_SPAWN = 4,
  ATTACHMENT_ACTIVITY_PATH = 5,
};

// The action sequences of a task, one per step of its life.
enum class Task_Sequence : int32_t {
  INITIALISATION,
  START,
  FIRST_CYCLIC_TASK,
  PROXIMITY_SATISFIED,
  PROXIMITY_DISSATISFIED,
  PATH_BLOCKED,
  MOVEMENT_STARTED,
  MOVEMENT_COMPLETED,
  SUSPENSION,
  RESUMPTION,
  CANCELLATION,
  TERMINATION,
  COUNT,
};

// A task: one step of an order. Its class decides which kind of task runs
// it; the blueprint gives the target, the proximity, the animation, the
// triggers and the scripts of each step.
class Task_Blueprint : public Named_Blueprint {
 public:
  // Flag bits.
  static constexpr uint32_t TERMINATE_ENTIRE_ORDER_IF_NO_TARGET = 1u << 0;
  static constexpr uint32_t REJECT_TARGET_IF_IT_IS_TERMINATED = 1u << 1;
  static constexpr uint32_t USE_PREVIOUS_TASK_TARGET = 1u << 2;
  static constexpr uint32_t USES_ATTACHMENT_PATH = 1u << 3;
  static constexpr uint32_t IDENTIFY_TARGET_EACH_CYCLE = 1u << 4;
  static constexpr uint32_t REQUIRE_CLEAR_LINE_OF_SIGHT = 1u << 5;
  static constexpr uint32_t PATHFIND_TO_SHORE = 1u << 6;
  static constexpr uint32_t HAS_PATH_BLOCKED_SEQUENCE = 1u << 7;
  static constexpr uint32_t REEVALUATE_IF_MOVABLE_TARGET_BLOCKED = 1u << 8;

  explicit Task_Blueprint(Text_File_Parser &parser);
  ~Task_Blueprint() override;

  const char *Get_Type_Name() const override { return "Task"; }
  // The task's lines, then the named blueprint's keywords. At the end of
  // the block a task without a known class or with an undeclared category
  // is invalid.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  Order_Class_Type Get_Class_Type() const { return classType; }
  // The index of the IN_TASK_CATEGORY name in the game set's task
  // categories; 0 when none was given.
  int32_t Get_Category() const { return category; }
  uint32_t Get_Flags() const { return flags; }
  bool Has_Flag(const uint32_t flag) const { return (flags & flag) != 0; }
  bool Get_Loop_Animation() const { return loopAnimation; }
  const Object_Finder_Blueprint *Get_Target_Finder() const { return targetFinder; }
  const Value_Determination_Blueprint *Get_Fit_Duration() const { return fitDuration.get(); }
  const Value_Determination_Blueprint *Get_Synchronising_Fraction() const { return synchronisingFraction.get(); }
  const Value_Determination_Blueprint *Get_Proximity() const { return proximity.get(); }
  const Animation_Selector_Blueprint *Get_Animation_Selector() const { return animationSelector.get(); }
  int32_t Get_Source_Attachment_Path_Category() const { return sourceAttachmentCategory; }
  int32_t Get_Attachment_Path_Category() const { return attachmentCategory; }
  const std::vector<const Equation_Blueprint *> &Get_Filter_Conditions() const { return filterConditions; }
  const std::vector<std::unique_ptr<Internal_Trigger_Blueprint>> &Get_Triggers() const { return triggers; }
  // Running a script changes nothing of the blueprint, yet runs are not
  // const: the sequences are the task's to run.
  Action_Sequence &Get_Sequence(Task_Sequence which) const { return sequences[static_cast<size_t>(which)]; }

  // The first object the target finder finds from the object; null without
  // a finder or when it finds nothing.
  Server_Side_Object *Find_Target_Server(Server_Side_Object &object) const;
  // Starts the task's animation on the object's body, timed to fit or held
  // at the synchronising fraction when the task says so; nothing for an
  // object without a body.
  void Play_Animation(Server_Side_Object &object) const;
  // Holds the body's animation at the fraction the task's value gives,
  // reaching it within a second; the replicas hear of a changed hold only.
  void Synch_Animation_To_Fraction(Server_Side_Object &object) const;
  // Replaces the triggers in the list by one new trigger of each of the
  // task's trigger blueprints for the performing object, in block order.
  void Create_Triggers(Server_Side_Object &performer, std::vector<std::unique_ptr<Internal_Trigger>> &list) const;
  // False without a proximity value; else the value on the object.
  bool Get_Proximity_Value(Server_Side_Object &object, float &value) const;

  // Runs one of the blueprint's sequences for a running task, with the
  // object performing it for context and the task innermost on the running
  // stack meanwhile. The label names the step for readers of the code.
  static void Run_Sequence(Task &task, Server_Side_Object &performer, Action_Sequence &sequence,
                           const char *label);
  // The task whose sequence or triggers run innermost; null when none runs.
  static Task *Current_Running_Task();
  // Keeps the task innermost on the running stack while its triggers are
  // tested, so that their actions find it.
  class Running_Task_Scope {
   public:
    explicit Running_Task_Scope(Task &task);
    ~Running_Task_Scope();
    Running_Task_Scope(const Running_Task_Scope &) = delete;
    Running_Task_Scope &operator=(const Running_Task_Scope &) = delete;
  };

  static inline Named_Blueprint_Mapper<Task_Blueprint> Registry;

 private:
  void Parse_Class_Type(Text_File_Parser &parser);
  void Parse_Category(Text_File_Parser &parser);
  void Parse_Trigger(Text_File_Parser &parser);
  void Parse_Filter_Condition(Text_File_Parser &parser);
  void Parse_Play_Animation(Text_File_Parser &parser);
  void Parse_Target(Text_File_Parser &parser);
  void Parse_Attachment_Category(Text_File_Parser &parser, bool source);
  bool Parse_Flag_Word(int32_t keyword);
  bool Parse_Value(Text_File_Parser &parser);
  bool Parse_Sequence(Text_File_Parser &parser);
  void Finish_Block();

  const Object_Finder_Blueprint *targetFinder = nullptr;
  uint32_t flags = 0;
  bool loopAnimation = true;
  std::unique_ptr<Value_Determination_Blueprint> fitDuration;
  std::unique_ptr<Value_Determination_Blueprint> synchronisingFraction;
  std::unique_ptr<Animation_Selector_Blueprint> animationSelector;
  Order_Class_Type classType = ORDER_CLASS_NONE;
  int32_t category = 0;
  int32_t sourceAttachmentCategory = ATTACHMENT_POINT_TO_POINT;
  int32_t attachmentCategory = ATTACHMENT_POINT_TO_POINT;
  std::vector<const Equation_Blueprint *> filterConditions;
  std::unique_ptr<Value_Determination_Blueprint> proximity;
  std::vector<std::unique_ptr<Internal_Trigger_Blueprint>> triggers;
  mutable Action_Sequence sequences[static_cast<size_t>(Task_Sequence::COUNT)];
};
