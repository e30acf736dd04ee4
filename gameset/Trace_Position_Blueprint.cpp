/*
 * Reads a text, then the position it owns.
 */
#include "gameset/Trace_Position_Blueprint.h"

#include "gameset/Position_Determination_Blueprint.h"

Trace_Position_Blueprint::Trace_Position_Blueprint(Text_File_Parser &parser) {
  Read_Text(parser);
  position = Position_Determination_Blueprint::Create_From_Parser(parser);
  if (position == nullptr) {
    OK = false;
  }
}

// Defined here because deleting the position needs its complete type.
Trace_Position_Blueprint::~Trace_Position_Blueprint() = default;
