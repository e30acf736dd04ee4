/*
 * Collects a player kind's tribute conditions and passes other words to its two base parsers, the
 * second being asked only when the first declines.
 */
#include "gameset/Player_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Condition_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"

bool Player_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  if (parser.Get_Keyword() == GSK_ALLOW_TRIBUTE_CONDITION) {
    const Condition_Blueprint *const condition = Condition_Blueprint::Registry.Find_From_Parser(parser);
    if (condition != nullptr) {
      allowTributeConditions.push_back(condition);
    }
    // The word counts as handled even when no condition was found, so the bases do not see it.
    return true;
  }
  return Manifestor_Blueprint::Parse_Keyword(parser) || Order_Processor_Blueprint::Parse_Keyword(parser);
}

const Condition_Blueprint *Player_Blueprint::Get_Allow_Tribute_Condition(const int32_t index) const {
  if (index < 0 || index >= Get_Allow_Tribute_Condition_Count()) {
    return nullptr;
  }
  return allowTributeConditions[static_cast<size_t>(index)];
}
