/*
 * Reads a task definition and serves the tasks made from it. Parse_Keyword sends each word to a
 * small reader that fills in flags, values, sequences, triggers or the target finder, and the end
 * of the block settles whether the task is valid. At run time the stored expressions are evaluated
 * against the performing object to find a target, choose and pace its animation, or give its
 * proximity. Run_Sequence keeps a stack shared by all tasks, so that code reached from an action
 * can ask which task is running.
 */
#include "gameset/Task_Blueprint.h"

#include "clientserver/Server_Body.h"
#include "clientserver/Time_Manager.h"
#include "core/Find_In_Name_Table.h"
#include "core/Text_File_Parser.h"
#include "gameset/Animation_Selector_Blueprint.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Finder_Result_List.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Internal_Trigger.h"
#include "gameset/Internal_Trigger_Blueprint.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Value_Determination_Blueprint.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Spelled in the order of Attachment_Path_Category.
const char *const ATTACHMENT_CATEGORY_NAMES[] = {
    "POINT_TO_POINT", "ENTRY_EXIT", "DELIVERY", "ATTACK", "SPAWN", "ACTIVITY_PATH", nullptr,
};

// Pairs a keyword that takes no argument with the flag bit it sets.
struct Flag_Word {
  int32_t word;
  uint32_t flag;
};

const Flag_Word FLAG_WORDS[] = {
    {GSK_USE_PREVIOUS_TASK_TARGET, Task_Blueprint::USE_PREVIOUS_TASK_TARGET},
    {GSK_IDENTIFY_TARGET_EACH_CYCLE, Task_Blueprint::IDENTIFY_TARGET_EACH_CYCLE},
    {GSK_REQUIRE_CLEAR_LINE_OF_SIGHT, Task_Blueprint::REQUIRE_CLEAR_LINE_OF_SIGHT},
    {GSK_PATHFIND_TO_SHORE, Task_Blueprint::PATHFIND_TO_SHORE},
    {GSK_REEVALUATE_IF_MOVABLE_TARGET_BLOCKED, Task_Blueprint::REEVALUATE_IF_MOVABLE_TARGET_BLOCKED},
    {GSK_TERMINATE_ENTIRE_ORDER_IF_NO_TARGET, Task_Blueprint::TERMINATE_ENTIRE_ORDER_IF_NO_TARGET},
    {GSK_REJECT_TARGET_IF_IT_IS_TERMINATED, Task_Blueprint::REJECT_TARGET_IF_IT_IS_TERMINATED},
};

// Ties a sequence's opening keyword to the word that closes it and the slot it is read into.
struct Sequence_Word {
  int32_t word;
  int32_t closingWord;
  Task_Sequence which;
};

// Parse_Sequence knows only the words listed here, so a new Task_Sequence needs a row to be
// readable.
const Sequence_Word SEQUENCE_WORDS[] = {
    {GSK_INITIALISATION_SEQUENCE, GSK_END_INITIALISATION_SEQUENCE, Task_Sequence::INITIALISATION},
    {GSK_START_SEQUENCE, GSK_END_START_SEQUENCE, Task_Sequence::START},
    {GSK_FIRST_CYCLIC_TASK_SEQUENCE, GSK_END_FIRST_CYCLIC_TASK_SEQUENCE, Task_Sequence::FIRST_CYCLIC_TASK},
    {GSK_PROXIMITY_SATISFIED_SEQUENCE, GSK_END_PROXIMITY_SATISFIED_SEQUENCE, Task_Sequence::PROXIMITY_SATISFIED},
    {GSK_PROXIMITY_DISSATISFIED_SEQUENCE, GSK_END_PROXIMITY_DISSATISFIED_SEQUENCE,
     Task_Sequence::PROXIMITY_DISSATISFIED},
    {GSK_PATH_BLOCKED_SEQUENCE, GSK_END_PATH_BLOCKED_SEQUENCE, Task_Sequence::PATH_BLOCKED},
    {GSK_MOVEMENT_STARTED_SEQUENCE, GSK_END_MOVEMENT_STARTED_SEQUENCE, Task_Sequence::MOVEMENT_STARTED},
    {GSK_MOVEMENT_COMPLETED_SEQUENCE, GSK_END_MOVEMENT_COMPLETED_SEQUENCE, Task_Sequence::MOVEMENT_COMPLETED},
    {GSK_SUSPENSION_SEQUENCE, GSK_END_SUSPENSION_SEQUENCE, Task_Sequence::SUSPENSION},
    {GSK_RESUMPTION_SEQUENCE, GSK_END_RESUMPTION_SEQUENCE, Task_Sequence::RESUMPTION},
    {GSK_CANCELLATION_SEQUENCE, GSK_END_CANCELLATION_SEQUENCE, Task_Sequence::CANCELLATION},
    {GSK_TERMINATION_SEQUENCE, GSK_END_TERMINATION_SEQUENCE, Task_Sequence::TERMINATION},
};

// The tasks whose sequences or triggers are running, innermost last.
std::vector<Task *> runningTasks;

// A value line's expression; null when it does not read.
std::unique_ptr<Value_Determination_Blueprint> Read_Value(Text_File_Parser &parser) {
  std::unique_ptr<Value_Determination_Blueprint> value = Value_Determination_Blueprint::Create_From_Parser(parser);
  // An expression can be created and still be invalid; both failures become null, so callers need
  // one test only.
  if (value != nullptr && !value->OK) {
    return nullptr;
  }
  return value;
}

}  // namespace

Task_Blueprint::Task_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

Task_Blueprint::~Task_Blueprint() = default;

bool Task_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  const int32_t keyword = parser.Get_Keyword();
  switch (keyword) {
    case GSK_CLASS_TYPE:
      Parse_Class_Type(parser);
      // A word that names no class is not taken.
      return classType != ORDER_CLASS_UNKNOWN;
    case GSK_TRIGGER:
      Parse_Trigger(parser);
      return true;
    case GSK_FILTER_CONDITION:
      Parse_Filter_Condition(parser);
      return true;
    case GSK_PLAY_ANIMATION:
      Parse_Play_Animation(parser);
      return true;
    case GSK_PLAY_ANIMATION_ONCE:
      // Finish_Block clears this too when the animation is held at a fraction.
      loopAnimation = false;
      return true;
    case GSK_TASK_TARGET:
    case GSK_FINDER_RESULTS:
      Parse_Target(parser);
      return true;
    case GSK_ATTACHMENT_PATH_CATEGORY:
      Parse_Attachment_Category(parser, false);
      return true;
    case GSK_SOURCE_ATTACHMENT_PATH_CATEGORY:
      Parse_Attachment_Category(parser, true);
      return true;
    case GSK_IN_TASK_CATEGORY:
      Parse_Category(parser);
      return true;
    case END_OF_BLOCK:
      Finish_Block();
      // Breaks rather than returns, so that the base class sees the end of the block as well.
      break;
    default:
      // Each of the three gives false without reading on when the keyword is not its own, so the
      // next can try the same word.
      if (Parse_Flag_Word(keyword) || Parse_Value(parser) || Parse_Sequence(parser)) {
        return true;
      }
      break;
  }
  return Named_Blueprint::Parse_Keyword(parser);
}

void Task_Blueprint::Parse_Class_Type(Text_File_Parser &parser) {
  std::string word;
  parser.Read_Word(word, CONSUME);
  // A later CLASS_TYPE line replaces an earlier one, even with an unknown class.
  classType = Order_Class_Type_Of(word.c_str());
}

// The first category line that names a category other than the first one
// decides; a name that is no category leaves the task invalid at the end of
// its block.
void Task_Blueprint::Parse_Category(Text_File_Parser &parser) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  // Only 0 leaves the choice open. A failed search stores a negative index, which no later line
  // can replace and Finish_Block rejects.
  if (category == 0) {
    category = Game_Set::Task_Categories.Find(name, true);
  }
}

void Task_Blueprint::Parse_Trigger(Text_File_Parser &parser) {
  parser.Begin_Block(GSK_END_TRIGGER);
  // A trigger that cannot be created is left out without making the task invalid.
  if (std::unique_ptr<Internal_Trigger_Blueprint> trigger = Trigger_create(parser)) {
    triggers.push_back(std::move(trigger));
  }
}

void Task_Blueprint::Parse_Filter_Condition(Text_File_Parser &parser) {
  if (const Equation_Blueprint *const equation = Equation_Blueprint::Registry.Find_From_Parser(parser)) {
    // Borrowed from the equation registry, not owned by the task.
    filterConditions.push_back(equation);
  }
}

// An invalid selector keeps the one read before.
void Task_Blueprint::Parse_Play_Animation(Text_File_Parser &parser) {
  auto selector = std::make_unique<Animation_Selector_Blueprint>(parser);
  if (selector->OK) {
    animationSelector = std::move(selector);
  }
}

// TASK_TARGET takes any finder reference; FINDER_RESULTS is itself the
// start of one and names the finder. A name that finds nothing keeps the
// target read before.
void Task_Blueprint::Parse_Target(Text_File_Parser &parser) {
  // The two words differ in where the reference begins: FINDER_RESULTS has already been read as
  // the keyword, so only the finder's name is left.
  const Object_Finder_Blueprint *const finder = parser.Get_Keyword() == GSK_FINDER_RESULTS
                                                    ? Object_Finder_Blueprint::Find(parser)
                                                    : Object_Finder_Blueprint::Parse_Reference(parser);
  if (finder != nullptr) {
    targetFinder = finder;
  }
}

// Only the destination's category marks the task as using attachment paths;
// an unknown word means point to point.
void Task_Blueprint::Parse_Attachment_Category(Text_File_Parser &parser, const bool source) {
  std::string word;
  parser.Read_Word(word, CONSUME);
  const int32_t index = Find_In_Name_Table_No_Case(ATTACHMENT_CATEGORY_NAMES, word.c_str());
  if (source) {
    // The search gives a negative index for an unknown word, and max turns it into 0,
    // POINT_TO_POINT.
    sourceAttachmentCategory = std::max(index, 0);
    return;
  }
  attachmentCategory = std::max(index, 0);
  // Tests the index as found, not the stored category: a written POINT_TO_POINT sets the flag,
  // while an unknown word stores the same 0 without it.
  if (index >= 0) {
    flags |= USES_ATTACHMENT_PATH;
  }
}

bool Task_Blueprint::Parse_Flag_Word(const int32_t keyword) {
  for (const Flag_Word &entry : FLAG_WORDS) {
    if (entry.word == keyword) {
      flags |= entry.flag;
      return true;
    }
  }
  return false;
}

// Of fitting the animation to a time and holding it at a fraction, the first
// line read counts: the two would fight over the animation's pace.
bool Task_Blueprint::Parse_Value(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_PROXIMITY_REQUIREMENT:
      // A value that does not read keeps the one from an earlier line, and the keyword still
      // counts as taken.
      if (std::unique_ptr<Value_Determination_Blueprint> value = Read_Value(parser)) {
        proximity = std::move(value);
      }
      return true;
    case GSK_PLAY_ANIMATION_TO_FIT:
      // Once a fraction has been read this line's expression is not read at all, yet the word is
      // still reported as taken.
      if (synchronisingFraction == nullptr) {
        if (std::unique_ptr<Value_Determination_Blueprint> value = Read_Value(parser)) {
          fitDuration = std::move(value);
        }
      }
      return true;
    case GSK_SYNCH_ANIMATION_TO_FRACTION:
      if (fitDuration == nullptr) {
        if (std::unique_ptr<Value_Determination_Blueprint> value = Read_Value(parser)) {
          synchronisingFraction = std::move(value);
        }
      }
      return true;
    default:
      return false;
  }
}

bool Task_Blueprint::Parse_Sequence(Text_File_Parser &parser) {
  for (const Sequence_Word &entry : SEQUENCE_WORDS) {
    if (entry.word == parser.Get_Keyword()) {
      Get_Sequence(entry.which).Read(parser, entry.closingWord);
      if (entry.which == Task_Sequence::PATH_BLOCKED) {
        // Set as soon as the block appears, even if it holds no actions.
        flags |= HAS_PATH_BLOCKED_SEQUENCE;
      }
      return true;
    }
  }
  return false;
}

// An animation held at a fraction must not start over.
void Task_Blueprint::Finish_Block() {
  // Done at the end of the block, so the order of the animation lines within it does not matter.
  if (synchronisingFraction != nullptr) {
    loopAnimation = false;
  }
  if (category < 0 || classType == ORDER_CLASS_NONE || classType == ORDER_CLASS_UNKNOWN) {
    OK = false;
  }
}

Server_Side_Object *Task_Blueprint::Find_Target_Server(Server_Side_Object &object) const {
  if (targetFinder == nullptr) {
    return nullptr;
  }
  Server_Finder_Result_List found;
  targetFinder->Find_Server(object, found);
  // Only the first object found is used, so the finder's order decides the target. No finder and
  // no result both give null.
  return found.empty() ? nullptr : found.front();
}

// Starts the selected animation in one of three ways: stretched to a duration, at its own pace, or
// at its own pace and then held at a fraction. Does nothing for an object without a body or a task
// without a selector.
void Task_Blueprint::Play_Animation(Server_Side_Object &object) const {
  Server_Body *const body = object.Body();
  if (animationSelector == nullptr || body == nullptr) {
    return;
  }
  uint8_t tag = animationSelector->Select_Server(object);
  // When the selector has no answer the animation of tag 0 is played, rather than none.
  if (tag == Animation_Selector_Blueprint::NO_TAG) {
    tag = 0;
  }
  if (fitDuration != nullptr) {
    const float seconds = fitDuration->Evaluate_Server(object);
    // A duration of zero, below zero or not a number cannot be fitted, so the animation runs at
    // its own pace.
    if (seconds > 0.0f) {
      body->Play_Animation_For_Duration(tag, seconds, loopAnimation);
    } else {
      body->Play_Animation(tag, loopAnimation);
    }
    return;
  }
  body->Play_Animation(tag, loopAnimation);
  // Comes after the start, because the hold is worked out from the animation the body is now
  // playing.
  Synch_Animation_To_Fraction(object);
}

// Moves the body's animation towards a fraction of its length and holds it there. A call that asks
// for the percentage already held changes and resends nothing.
void Task_Blueprint::Synch_Animation_To_Fraction(Server_Side_Object &object) const {
  Server_Body *const body = object.Body();
  if (synchronisingFraction == nullptr || body == nullptr) {
    return;
  }
  // Written so that a value that is not a number holds at the start.
  const float value = synchronisingFraction->Evaluate_Server(object);
  const float fraction = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
  const Emulated_renderable &model = body->Model();
  // A fresh animation reads 0 % without being held at all, so only a hold
  // already in place makes the call a repeat.
  const bool held = (model.flags & Emulated_renderable::HOLD_AT_PERCENTAGE) != 0;
  // Compared in whole percent: 0.501 and 0.504 both round to 50, so a change that small sends no
  // new message.
  if (held && std::lround(fraction * 100.0f) == model.holdPercentage) {
    return;
  }
  const uint32_t now = Time_Manager::Server_Clock().Current_Milliseconds();
  const uint32_t length = model.Animation_Length();
  uint32_t current = model.Animation_Time_Clamped(now);
  // A looping animation's time may run past its length: 4500 ms into a 2000 ms loop is 500 ms. The
  // length test avoids a division by zero.
  if ((model.flags & Emulated_renderable::PLAY_ONCE) == 0 && length != 0) {
    current %= length;
  }
  const uint32_t target = static_cast<uint32_t>(static_cast<double>(length) * fraction);
  body->Hold_Animation_At(fraction);
  // With a length of 2000 and a fraction of 0.5 the target is 1000; from 400 the speed becomes 600
  // * 0.001 = 0.6. At or past the target the speed is left alone, which also keeps the unsigned
  // difference from wrapping.
  if (target > current) {
    // Animation milliseconds per world millisecond that reach the point in
    // one second.
    body->Set_Animation_Speed(static_cast<float>(target - current) * 0.001f);
  }
  // Last, so that what is sent includes both the hold and the speed.
  body->Resend_Animation();
}

// Replaces the list with fresh triggers for this performer. A trigger may keep a reference to its
// blueprint, as the struck-floor one does, so the list must not outlive this task blueprint.
void Task_Blueprint::Create_Triggers(Server_Side_Object &performer,
                                     std::vector<std::unique_ptr<Internal_Trigger>> &list) const {
  list.clear();
  for (const std::unique_ptr<Internal_Trigger_Blueprint> &trigger : triggers) {
    if (std::unique_ptr<Internal_Trigger> made = trigger->Create_Trigger(performer)) {
      list.push_back(std::move(made));
    }
  }
}

bool Task_Blueprint::Get_Proximity_Value(Server_Side_Object &object, float &value) const {
  if (proximity == nullptr) {
    // Leaves the value untouched, so the caller has to look at the result before using it.
    return false;
  }
  value = proximity->Evaluate_Server(object);
  return true;
}

void Task_Blueprint::Run_Sequence(Task &task, Server_Side_Object &performer, Action_Sequence &sequence,
                                  const char *) {
  // An empty sequence never puts its task on the running stack.
  if (sequence.Empty()) {
    return;
  }
  // Has to live until Execute returns: actions that ask for the current task get this one, and a
  // sequence run from inside puts its own task on top until it ends.
  const Running_Task_Scope running(task);
  sequence.Execute(&performer);
}

// The innermost running task, or null outside any scope. The pointer is borrowed.
Task *Task_Blueprint::Current_Running_Task() { return runningTasks.empty() ? nullptr : runningTasks.back(); }

// Stores only the task's address, so the task must outlive the scope.
Task_Blueprint::Running_Task_Scope::Running_Task_Scope(Task &task) { runningTasks.push_back(&task); }

// Removes the last entry without checking whose it is, so scopes must end in the reverse order of
// their creation, as local variables do.
Task_Blueprint::Running_Task_Scope::~Running_Task_Scope() { runningTasks.pop_back(); }
