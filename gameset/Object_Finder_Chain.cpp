/*
 * Runs the sub-finders in order, feeding the objects found by one step to the next as contexts,
 * and appends what the last step found. A chain without steps yields the context itself.
 */
#include "gameset/Object_Finder_Chain.h"

#include "core/Text_File_Parser.h"
#include "gameset/Finder_Side.h"

bool Object_Finder_Chain::Parse(Text_File_Parser &parser) {
  parser.Read_Int(subFinderCount, CONSUME);
  return Parse_Sub_Finders(parser);
}

bool Object_Finder_Chain::Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const {
  return Find(context, results);
}

bool Object_Finder_Chain::Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const {
  return Find(context, results);
}

template <typename Object>
bool Object_Finder_Chain::Find(Object &context, std::list<Object *> &results) const {
  std::list<Object *> current{&context};
  for (const auto &step : Get_Sub_Finders()) {
    // Tested before a step runs, so the caller's list is cleared when a step is still to come; if
    // the last step finds nothing, the list keeps its earlier entries.
    if (current.empty()) {
      results.clear();
      return false;
    }
    // The steps are called directly, so the chain's named finder stays the
    // innermost context for every step.
    std::list<Object *> next;
    for (Object *const object : current) {
      Find_On_Side(*step, *object, next);
    }
    current = std::move(next);
  }
  if (current.empty()) {
    return false;
  }
  results.splice(results.end(), current);
  return true;
}
