#include "gameset/Command_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Order_Blueprint.h"

bool Command_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  if (parser.Get_Keyword() == GSK_USE_ORDER) {
    Parse_Use_Order(parser);
    return true;
  }
  return Named_Blueprint::Parse_Keyword(parser);
}

void Command_Blueprint::Parse_Use_Order(Text_File_Parser &parser) {
  // The first line naming an existing order wins.
  Order_Blueprint *const named = Order_Blueprint::Registry.Find_From_Parser(parser);
  if (order == nullptr) {
    order = named;
  }
}
