/*
 * Offers a keyword to the item bearer only when the manifestor refuses it.
 */
#include "gameset/User_Blueprint.h"

bool User_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  return Manifestor_Blueprint::Parse_Keyword(parser) || Item_Bearer_Blueprint::Parse_Keyword(parser);
}
