/*
 * Reads and holds what the judging finders with a count have in common, and reports the
 * definitions they depend on.
 */
#include "gameset/Object_Finder_Counted_Judging.h"

#include "gameset/Definition_References.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Value_Determination_Blueprint.h"

Object_Finder_Counted_Judging::Object_Finder_Counted_Judging() = default;

// Defined here because the header only declares Value_Determination_Blueprint, and the unique_ptr
// needs the full type to delete it.
Object_Finder_Counted_Judging::~Object_Finder_Counted_Judging() = default;

bool Object_Finder_Counted_Judging::Parse_Equation_Count_And_Sub_Finder(Text_File_Parser &parser) {
  equation = Equation_Blueprint::Registry.Find_From_Parser(parser);
  if (equation == nullptr) {
    return false;
  }
  count = Value_Determination_Blueprint::Create_From_Parser(parser);
  // Parse_Sub_Finders goes by this number, so it must be set first.
  subFinderCount = 1;
  return Parse_Sub_Finders(parser);
}

void Object_Finder_Counted_Judging::Collect_References(Definition_References &references) const {
  Object_Finder::Collect_References(references);
  references.Add(equation);
  if (count != nullptr) {
    count->Collect_References(references);
  }
}
