#include "gameset/Object_Finder_Intersection.h"

#include "core/Text_File_Parser.h"
#include "gameset/Finder_Side.h"

#include <unordered_set>

bool Object_Finder_Intersection::Parse(Text_File_Parser &parser) {
  // A count left out, or 0, stands for the usual two operands.
  parser.Read_Int(subFinderCount, CONSUME);
  if (subFinderCount == 0) {
    subFinderCount = 2;
  }
  return Parse_Sub_Finders(parser);
}

bool Object_Finder_Intersection::Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const {
  return Find(context, results);
}

bool Object_Finder_Intersection::Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const {
  return Find(context, results);
}

template <typename Object>
bool Object_Finder_Intersection::Find(Object &context, std::list<Object *> &results) const {
  const auto &operands = Get_Sub_Finders();
  if (operands.empty()) {
    return false;
  }
  Find_On_Side(*operands.front(), context, results);
  // The copies appended below are of listed objects, so the set of what
  // the list holds stays the same.
  const std::unordered_set<Object *> listed(results.begin(), results.end());
  bool collected = false;
  for (const auto &finder : operands) {
    std::list<Object *> found;
    Find_On_Side(*finder, context, found);
    std::list<Object *> shared;
    for (Object *const object : found) {
      if (listed.count(object) != 0) {
        shared.push_back(object);
      }
    }
    collected = collected || !shared.empty();
    results.splice(results.end(), shared);
  }
  return collected;
}
