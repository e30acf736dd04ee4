/*
 * Reads a text and then a finder reference, without which the blueprint is invalid.
 */
#include "gameset/Trace_Positions_Of_Blueprint.h"

#include "gameset/Object_Finder_Blueprint.h"

Trace_Positions_Of_Blueprint::Trace_Positions_Of_Blueprint(Text_File_Parser &parser) {
  Read_Text(parser);
  finder = Object_Finder_Blueprint::Parse_Reference(parser);
  if (finder == nullptr) {
    OK = false;
  }
}
