/*
 * Reads a switch value and its CASE blocks into a list, then at run time compares each case with
 * the switch value and runs the actions of those that match. A failure in any case travels up as
 * null, then false, and leaves the blueprint invalid.
 */
#include "gameset/Switch_Condition_Blueprint.h"

#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Value_Determination_Blueprint.h"

// Defined here because the header only declares Value_Determination_Blueprint, which the owning
// pointer needs complete to destroy it.
Switch_Case::Switch_Case() = default;
Switch_Case::~Switch_Case() = default;

Switch_Condition_Blueprint::Switch_Condition_Blueprint(Text_File_Parser &parser)
    : value(Value_Determination_Blueprint::Create_From_Parser(parser)) {
  if (value == nullptr || !Read_Cases(parser)) {
    OK = false;
  }
}

Switch_Condition_Blueprint::~Switch_Condition_Blueprint() = default;

bool Switch_Condition_Blueprint::Read_Cases(Text_File_Parser &parser) {
  // As blocks of the parser, so that switches nest no deeper than the
  // parser allows any block to.
  if (!parser.Begin_Block(GSK_END_SWITCH_CONDITION)) {
    return false;
  }
  bool closed = false;
  while (!closed && parser.Next_Keyword()) {
    const int32_t keyword = parser.Get_Keyword();
    if (keyword == END_OF_BLOCK) {
      closed = true;
    } else if (keyword == GSK_CASE) {
      std::unique_ptr<Switch_Case> read = Read_Case(parser);
      if (read == nullptr) {
        // Leaves closed false, so one bad case fails the whole switch.
        break;
      }
      cases.push_back(std::move(read));
    }
  }
  // Reached on success and failure alike, to match the Begin_Block above.
  parser.End_Block();
  return closed;
}

std::unique_ptr<Switch_Case> Switch_Condition_Blueprint::Read_Case(Text_File_Parser &parser) {
  auto read = std::make_unique<Switch_Case>();
  read->value = Value_Determination_Blueprint::Create_From_Parser(parser);
  if (read->value == nullptr || !parser.Begin_Block(GSK_END_CASE)) {
    return nullptr;
  }
  bool closed = false;
  while (!closed && parser.Next_Keyword()) {
    const int32_t keyword = parser.Get_Keyword();
    if (keyword == END_OF_BLOCK) {
      closed = true;
    } else if (keyword == GSK_ACTION) {
      read->actions.Read_One(parser);
    }
  }
  parser.End_Block();
  return closed ? std::move(read) : nullptr;
}

void Switch_Condition_Blueprint::Execute(Server_Side_Object *const context) {
  if (context == nullptr) {
    return;
  }
  const float switchValue = value->Evaluate_Server(*context);
  for (const std::unique_ptr<Switch_Case> &each : cases) {
    // Exact float comparison without a stop at the first match: for a switch value of 2, two cases
    // of 2 both run. Case values are evaluated as the loop reaches them, so the actions of an
    // earlier case can affect a later comparison.
    if (each->value->Evaluate_Server(*context) == switchValue) {
      each->actions.Execute(context);
    }
  }
}
