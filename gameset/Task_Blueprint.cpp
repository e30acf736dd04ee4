#include "gameset/Task_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"

#include <string>

// The first category line that names a category other than the first one
// decides; a name that is no category leaves the task invalid.
bool Task_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  if (parser.Get_Keyword() != GSK_IN_TASK_CATEGORY) {
    return Named_Blueprint::Parse_Keyword(parser);
  }
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  if (category == 0) {
    category = Game_Set::Task_Categories.Find(name, true);
    OK = OK && category >= 0;
  }
  return true;
}
