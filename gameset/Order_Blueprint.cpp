/*
 * Reads an order definition and judges whether an object can be given the order. Parsing collects
 * the class, flags, category, tasks, conditions and action sequences, and Finish_Block checks at
 * the end of the block that class and category are usable. Assessment goes through the collected
 * lists from the strictest to the mildest, and the first list that stops the order decides the
 * answer. Server and client share those steps through the Assess template and differ only in the
 * two callables they pass.
 */
#include "gameset/Order_Blueprint.h"

#include "core/Find_In_Name_Table.h"
#include "core/Text_File_Parser.h"
#include "gameset/Condition_Blueprint.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Task_Blueprint.h"

#include <string>

namespace {

// Spelled in the order of Order_Class_Type.
const char *const CLASS_TYPE_NAMES[] = {
    "OBJECT_REFERENCE", "ATTACK", "MOVE", "FACE_TOWARDS", "SPAWN", "MISSILE", "UPGRADE",
    "BUILD", "REPAIR", "FORMATION_CREATE", "FORMATION_DISBAND", nullptr,
};

// Spelled in the order of the flag bits.
const char *const FLAG_NAMES[] = {
    "CYCLE_ORDER", "CANNOT_INTERRUPT_ORDER", "OVERRIDE_NON_INTERRUPTIBLE_ORDERS", "OFFERED_BY_BUILDINGS", nullptr,
};

// Ties the word that opens a sequence to the word that must close it and to the sequence it fills.
// Parse_Sequence searches these rows, so a new kind of sequence needs a row here to be read.
struct Sequence_Word {
  int32_t word;
  int32_t closingWord;
  Order_Sequence which;
};

const Sequence_Word SEQUENCE_WORDS[] = {
    {GSK_INITIALISATION_SEQUENCE, GSK_END_INITIALISATION_SEQUENCE, Order_Sequence::INITIALISATION},
    {GSK_START_SEQUENCE, GSK_END_START_SEQUENCE, Order_Sequence::START},
    {GSK_SUSPENSION_SEQUENCE, GSK_END_SUSPENSION_SEQUENCE, Order_Sequence::SUSPENSION},
    {GSK_RESUMPTION_SEQUENCE, GSK_END_RESUMPTION_SEQUENCE, Order_Sequence::RESUMPTION},
    {GSK_CANCELLATION_SEQUENCE, GSK_END_CANCELLATION_SEQUENCE, Order_Sequence::CANCELLATION},
    {GSK_TERMINATION_SEQUENCE, GSK_END_TERMINATION_SEQUENCE, Order_Sequence::TERMINATION},
};

// The steps both sides share; the side decides how a condition or an
// equation is evaluated.
template <typename Object, typename Test, typename Evaluate>
Order_Assessment Assess(const Order_Blueprint &order, Object &object, std::vector<const Condition_Blueprint *> *failed,
                        Test test, Evaluate evaluate) {
  // Equations come first, and one that fails ends the assessment without an entry in failed, which
  // holds conditions only. A caller can therefore get ORDER_IMPOSSIBLE with nothing added to its
  // list.
  for (const Equation_Blueprint *const equation : order.Get_Pre_Conditions()) {
    // The value must be above zero: 0.5 passes, while 0, negatives and NaN fail.
    if (!(evaluate(*equation, object) > 0.0f)) {
      return ORDER_IMPOSSIBLE;
    }
  }
  // Returns true when a condition fails, not when all hold. It stops at that condition, so at most
  // one is listed from the impossible and wait lists together.
  const auto firstFailing = [&](const std::vector<const Condition_Blueprint *> &conditions) {
    for (const Condition_Blueprint *const condition : conditions) {
      if (!test(*condition, object)) {
        if (failed != nullptr) {
          failed->push_back(condition);
        }
        return true;
      }
    }
    return false;
  };
  // Must come before the wait list: an order that fails in both is impossible, and waiting would
  // not help it.
  if (firstFailing(order.Get_Impossible_Conditions())) {
    return ORDER_IMPOSSIBLE;
  }
  if (firstFailing(order.Get_Wait_Conditions())) {
    return ORDER_WAIT;
  }
  // Every failing warning is listed, so that the player sees them all.
  bool warned = false;
  // Reached only when nothing above failed. If the first and third of three warnings fail, both
  // are listed and the result is ORDER_WARNING.
  for (const Condition_Blueprint *const condition : order.Get_Warning_Conditions()) {
    if (!test(*condition, object)) {
      warned = true;
      if (failed != nullptr) {
        failed->push_back(condition);
      }
    }
  }
  return warned ? ORDER_WARNING : ORDER_AVAILABLE;
}

}  // namespace

// The range check keeps the table index valid and leaves out the closing null entry. The table
// needs one name per class, in step with the enumeration.
const char *Order_Class_Type_Name(const Order_Class_Type type) {
  if (type < ORDER_CLASS_OBJECT_REFERENCE || type >= ORDER_CLASS_UNKNOWN) {
    return nullptr;
  }
  return CLASS_TYPE_NAMES[type];
}

// The place in the table is the enumeration value itself, whatever the case of the word: "attack"
// is found at index 1 and becomes the class with value 1.
Order_Class_Type Order_Class_Type_Of(const char *const word) {
  const int32_t index = Find_In_Name_Table_No_Case(CLASS_TYPE_NAMES, word);
  return index < 0 ? ORDER_CLASS_UNKNOWN : static_cast<Order_Class_Type>(index);
}

Order_Blueprint::Order_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

Order_Blueprint::~Order_Blueprint() = default;

bool Order_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_CLASS_TYPE:
      Parse_Class_Type(parser);
      return true;
    case GSK_FLAG:
      Parse_Flag(parser);
      return true;
    case GSK_IN_ORDER_CATEGORY:
      Parse_Category(parser);
      return true;
    case GSK_USE_TASK:
      Parse_Task(parser);
      return true;
    case GSK_PRE_CONDITION:
      Parse_Pre_Condition(parser);
      return true;
    case GSK_CONDITION_IMPOSSIBLE:
      Parse_Condition(parser, impossible);
      return true;
    case GSK_CONDITION_WAIT:
      Parse_Condition(parser, wait);
      return true;
    case GSK_CONDITION_WARNING:
      Parse_Condition(parser, warning);
      return true;
    case END_OF_BLOCK:
      // Runs before the base handles the closing word, so that OK is already settled by then.
      Finish_Block();
      break;
    default:
      // Sequence words are looked up in their table instead of having cases here; whatever is not
      // found there goes on to the base.
      if (Parse_Sequence(parser)) {
        return true;
      }
      break;
  }
  return Named_Blueprint::Parse_Keyword(parser);
}

// A word that names no class leaves the order invalid, which fails the load:
// a misspelt class would otherwise make the order quietly do nothing.
void Order_Blueprint::Parse_Class_Type(Text_File_Parser &parser) {
  std::string word;
  parser.Read_Word(word, CONSUME);
  // A later class line replaces the class, but OK stays false once an unknown word has cleared it.
  classType = Order_Class_Type_Of(word.c_str());
  if (classType == ORDER_CLASS_UNKNOWN) {
    OK = false;
    return;
  }
  // Buildings offer what they train and what they research.
  if (classType == ORDER_CLASS_SPAWN || classType == ORDER_CLASS_UPGRADE) {
    // Added to the flags already read, so it does not matter whether the FLAG lines come before or
    // after the class.
    flags |= OFFERED_BY_BUILDINGS;
  }
}

// Words that name no flag are ignored: a game set may carry flags of later
// versions.
void Order_Blueprint::Parse_Flag(Text_File_Parser &parser) {
  std::string word;
  parser.Read_Word(word, CONSUME);
  const int32_t index = Find_In_Name_Table_No_Case(FLAG_NAMES, word.c_str());
  if (index >= 0) {
    // The place in FLAG_NAMES is the bit number: OVERRIDE_NON_INTERRUPTIBLE_ORDERS at index 2 sets
    // bit value 4. Reordering the names would change the meaning of the bits.
    flags |= uint32_t(1) << index;
  }
}

// The first category line that names a category other than the first one
// decides; a name that is no category leaves the order invalid at the end
// of its block.
void Order_Blueprint::Parse_Category(Text_File_Parser &parser) {
  std::string name;
  // The name is read even when the category is already decided, so that the parser moves past it.
  parser.Read_Quoted_String(name, CONSUME);
  // Only 0 leaves the choice open. A negative result for an unknown name also closes it, so a
  // later good line cannot mend the order.
  if (category == 0) {
    category = Game_Set::Order_Categories.Find(name, true);
  }
}

// Names that are not found take no place in the list. If the second of three is unknown, the third
// becomes task 1.
void Order_Blueprint::Parse_Task(Text_File_Parser &parser) {
  if (const Task_Blueprint *const task = Task_Blueprint::Registry.Find_From_Parser(parser)) {
    tasks.push_back(task);
  }
}

void Order_Blueprint::Parse_Pre_Condition(Text_File_Parser &parser) {
  if (const Equation_Blueprint *const equation = Equation_Blueprint::Registry.Find_From_Parser(parser)) {
    preConditions.push_back(equation);
  }
}

// The caller's choice of list sets how severe a failure is; the conditions themselves carry no
// severity here.
void Order_Blueprint::Parse_Condition(Text_File_Parser &parser, std::vector<const Condition_Blueprint *> &list) {
  if (const Condition_Blueprint *const condition = Condition_Blueprint::Registry.Find_From_Parser(parser)) {
    list.push_back(condition);
  }
}

bool Order_Blueprint::Parse_Sequence(Text_File_Parser &parser) {
  for (const Sequence_Word &entry : SEQUENCE_WORDS) {
    if (entry.word == parser.Get_Keyword()) {
      // Reads up to the closing word from the same row, so each kind of sequence ends only at its
      // own word.
      Get_Sequence(entry.which).Read(parser, entry.closingWord);
      return true;
    }
  }
  return false;
}

void Order_Blueprint::Finish_Block() {
  // A category of 0 passes, so an order need not name one, whereas a class is required.
  if (category < 0 || classType == ORDER_CLASS_NONE || classType == ORDER_CLASS_UNKNOWN) {
    OK = false;
  }
}

// Gives null outside the list. Parse_Task stores no nulls, so a caller can count up from 0 until
// it gets one.
const Task_Blueprint *Order_Blueprint::Get_Task(const int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= tasks.size()) {
    return nullptr;
  }
  return tasks[static_cast<size_t>(index)];
}

// The failed list is optional and is appended to, not cleared, so a caller that reuses one must
// empty it first.
Order_Assessment Order_Blueprint::Assess_Server(Server_Side_Object &object,
                                                std::vector<const Condition_Blueprint *> *const failed) const {
  return Assess(
      *this, object, failed,
      [](const Condition_Blueprint &condition, Server_Side_Object &tested) { return condition.Test_Server(tested); },
      [](const Equation_Blueprint &equation, Server_Side_Object &tested) { return equation.Evaluate_Server(tested); });
}

Order_Assessment Order_Blueprint::Assess_Client(Client_Side_Object &object,
                                                std::vector<const Condition_Blueprint *> *const failed) const {
  return Assess(
      *this, object, failed,
      [](const Condition_Blueprint &condition, Client_Side_Object &tested) { return condition.Test_Client(tested); },
      [](const Equation_Blueprint &equation, Client_Side_Object &tested) { return equation.Evaluate_Client(tested); });
}

// Repeats only the equation step of Assess, with the same above-zero rule, and leaves the
// conditions untested.
bool Order_Blueprint::Pre_Conditions_Hold(Server_Side_Object *const object) const {
  // Tested before the object, so an order without equations holds even for a null object, while
  // one with equations needs an object to evaluate them on.
  if (preConditions.empty()) {
    return true;
  }
  if (object == nullptr) {
    return false;
  }
  for (const Equation_Blueprint *const equation : preConditions) {
    if (!(equation->Evaluate_Server(*object) > 0.0f)) {
      return false;
    }
  }
  return true;
}
