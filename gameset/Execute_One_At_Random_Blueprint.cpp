/*
 * Reads a list of actions and runs a single one, picked by scaling a random draw to the list's
 * size.
 */
#include "gameset/Execute_One_At_Random_Blueprint.h"

#include "core/Lcg_Random.h"
#include "gameset/Game_Set_Keyword_Table.h"

#include <algorithm>

Execute_One_At_Random_Blueprint::Execute_One_At_Random_Blueprint(Text_File_Parser &parser) {
  choices.Read(parser, GSK_END_EXECUTE_ONE_AT_RANDOM);
}

size_t Execute_One_At_Random_Blueprint::Choice_Index(const float draw, const size_t count) {
  const float product = draw * static_cast<float>(count);
  const size_t index = product > 0.0f ? static_cast<size_t>(product) : 0;
  // A draw of 0.5 among 3 gives 1.5, hence index 1. A count of 0 would wrap the subtraction, so
  // Execute returns early when empty.
  return std::min(index, count - 1);
}

void Execute_One_At_Random_Blueprint::Execute(Server_Side_Object *const context) {
  if (choices.Empty()) {
    return;
  }
  const size_t index = Choice_Index(Global_Random.Next_Float(), choices.Size());
  Action_Sequence::Run_Action(choices.Get(index), context);
}
