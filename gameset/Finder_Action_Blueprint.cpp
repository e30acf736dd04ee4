/*
 * Shares finder parsing and searching among actions. Read_Finder clears OK on failure but never
 * sets it back, and Find_With answers a missing finder or context with an empty list, so callers
 * can loop unconditionally.
 */
#include "gameset/Finder_Action_Blueprint.h"

#include "gameset/Object_Finder_Blueprint.h"

const Object_Finder_Blueprint *Finder_Action_Blueprint::Read_Finder(Text_File_Parser &parser) {
  const Object_Finder_Blueprint *const read = Object_Finder_Blueprint::Parse_Reference(parser);
  if (read == nullptr) {
    OK = false;
  }
  return read;
}

Server_Finder_Result_List Finder_Action_Blueprint::Find_With(const Object_Finder_Blueprint *const with,
                                                              Server_Side_Object *const context) {
  Server_Finder_Result_List found;
  if (with != nullptr && context != nullptr) {
    with->Find_Server(*context, found);
  }
  return found;
}
