/*
 * Reads a text, then a value that may stay null without clearing OK.
 */
#include "gameset/Trace_Value_Blueprint.h"

#include "gameset/Value_Determination_Blueprint.h"

Trace_Value_Blueprint::Trace_Value_Blueprint(Text_File_Parser &parser) {
  Read_Text(parser);
  value = Value_Determination_Blueprint::Create_From_Parser(parser);
}

Trace_Value_Blueprint::~Trace_Value_Blueprint() = default;
