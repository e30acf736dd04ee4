/*
 * Collects the sub-finder's objects and passes on those that satisfy the equation, judged with the
 * finder's own context beside each candidate.
 */
#include "gameset/Object_Finder_Filter.h"

#include "gameset/Definition_References.h"
#include "gameset/Finder_Judging.h"
#include "gameset/Finder_Side.h"

bool Object_Finder_Filter::Parse(Text_File_Parser &parser) {
  equation = Equation_Blueprint::Registry.Find_From_Parser(parser);
  // An unknown equation name fails the parse, which lets Find dereference the pointer without a
  // test.
  if (equation == nullptr) {
    return false;
  }
  subFinderCount = 1;
  return Parse_Sub_Finders(parser);
}

bool Object_Finder_Filter::Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const {
  return Find(context, results);
}

bool Object_Finder_Filter::Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const {
  return Find(context, results);
}

void Object_Finder_Filter::Collect_References(Definition_References &references) const {
  Object_Finder::Collect_References(references);
  references.Add(equation);
}

template <typename Object>
bool Object_Finder_Filter::Find(Object &context, std::list<Object *> &results) const {
  // Gathered in a list of its own, so that objects already in the caller's list are neither judged
  // nor removed.
  std::list<Object *> candidates;
  Find_Sub_Finders_On_Side(*this, context, candidates);
  bool found = false;
  for (Object *const candidate : candidates) {
    if (Finder_Judging::Passes(*equation, context, *candidate)) {
      results.push_back(candidate);
      found = true;
    }
  }
  return found;
}
