/*
 * Judges the sub-finder's objects in the order found and stops as soon as enough have passed. The
 * sub-finder itself still runs to its end; what stopping early saves is the judging.
 */
#include "gameset/Object_Finder_Filter_First.h"

#include "gameset/Finder_Judging.h"
#include "gameset/Finder_Side.h"

Object_Finder_Filter_First::Object_Finder_Filter_First() = default;

Object_Finder_Filter_First::~Object_Finder_Filter_First() = default;

bool Object_Finder_Filter_First::Parse(Text_File_Parser &parser) {
  return Parse_Equation_Count_And_Sub_Finder(parser);
}

bool Object_Finder_Filter_First::Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const {
  return Find(context, results);
}

bool Object_Finder_Filter_First::Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const {
  return Find(context, results);
}

template <typename Object>
bool Object_Finder_Filter_First::Find(Object &context, std::list<Object *> &results) const {
  std::list<Object *> candidates;
  Find_Sub_Finders_On_Side(*this, context, candidates);
  if (candidates.empty()) {
    return false;
  }
  const int32_t wanted = Finder_Judging::Count(count.get(), context);
  int32_t taken = 0;
  for (Object *const candidate : candidates) {
    if (Finder_Judging::Passes(*equation, context, *candidate)) {
      results.push_back(candidate);
      ++taken;
    }
    // Tested after failures too. With a count of 2 and pass, fail, pass, pass, the third candidate
    // ends the loop. With a count of 0 the first candidate decides: if it fails, nothing is taken;
    // if it passes, the total can no longer equal 0 and all later passes are taken as well.
    if (taken == wanted) {
      break;
    }
  }
  return taken > 0;
}
