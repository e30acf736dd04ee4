/*
 * Reads a condition and two lists of actions from one block, then runs one of the lists each time
 * it is executed. The constructor reads the first list and hands over to Read_Else at ELSE.
 */
#include "gameset/Upon_Condition_Blueprint.h"

#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Value_Determination_Blueprint.h"

Upon_Condition_Blueprint::Upon_Condition_Blueprint(Text_File_Parser &parser)
    : condition(Value_Determination_Blueprint::Create_From_Parser(parser)) {
  if (condition == nullptr) {
    OK = false;
    return;
  }
  // As a block of the parser, so that branches nest no deeper than the
  // parser allows any block to.
  if (!parser.Begin_Block(GSK_END_UPON_CONDITION)) {
    return;
  }
  while (parser.Next_Keyword()) {
    const int32_t keyword = parser.Get_Keyword();
    if (keyword == END_OF_BLOCK) {
      break;
    }
    if (keyword == GSK_ELSE) {
      Read_Else(parser);
      // Read_Else has already read up to the end of the block, so asking for another keyword here
      // would run past it.
      break;
    }
    // Other keywords are passed over without making the blueprint invalid.
    if (keyword == GSK_ACTION) {
      thenActions.Read_One(parser);
    }
  }
  parser.End_Block();
}

Upon_Condition_Blueprint::~Upon_Condition_Blueprint() = default;

void Upon_Condition_Blueprint::Read_Else(Text_File_Parser &parser) {
  while (parser.Next_Keyword()) {
    const int32_t keyword = parser.Get_Keyword();
    if (keyword == END_OF_BLOCK || keyword == GSK_ELSE) {
      return;
    }
    if (keyword == GSK_ACTION) {
      elseActions.Read_One(parser);
    }
  }
}

void Upon_Condition_Blueprint::Execute(Server_Side_Object *const context) {
  if (context == nullptr) {
    return;
  }
  // A NaN fails this test too: 0.5 runs the first list, while 0 and NaN run the second.
  if (condition->Evaluate_Server(*context) > 0.0f) {
    thenActions.Execute(context);
  } else {
    elseActions.Execute(context);
  }
}
