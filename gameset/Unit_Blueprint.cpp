/*
 * Joins two bases: the second sees a keyword only when the first refuses it, but late resolving
 * runs both.
 */
#include "gameset/Unit_Blueprint.h"

bool Unit_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  return Physical_Object_Blueprint::Parse_Keyword(parser) || Order_Processor_Blueprint::Parse_Keyword(parser);
}

void Unit_Blueprint::Late_Resolve() {
  Physical_Object_Blueprint::Late_Resolve();
  Order_Processor_Blueprint::Late_Resolve();
}
