/*
 * Hands the ACTION lines of a named script to its sequence, even those that fail to read.
 */
#include "gameset/Action_Sequence_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"

bool Action_Sequence_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  if (parser.Get_Keyword() != GSK_ACTION) {
    return Named_Blueprint::Parse_Keyword(parser);
  }
  actions.Read_One(parser);
  return true;
}
