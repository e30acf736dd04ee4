#include "gameset/Object_Finder_Union.h"

#include "core/Text_File_Parser.h"
#include "gameset/Finder_Side.h"

#include <unordered_set>

bool Object_Finder_Union::Parse(Text_File_Parser &parser) {
  // A count left out, or 0, stands for the usual two operands.
  parser.Read_Int(subFinderCount, CONSUME);
  if (subFinderCount == 0) {
    subFinderCount = 2;
  }
  return Parse_Sub_Finders(parser);
}

bool Object_Finder_Union::Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const {
  return Find(context, results);
}

bool Object_Finder_Union::Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const {
  return Find(context, results);
}

template <typename Object>
bool Object_Finder_Union::Find(Object &context, std::list<Object *> &results) const {
  // What the list holds, the caller's objects included, for a lookup per
  // object instead of a walk of the list.
  std::unordered_set<Object *> listed(results.begin(), results.end());
  bool appended = false;
  for (const auto &finder : Get_Sub_Finders()) {
    std::list<Object *> found;
    Find_On_Side(*finder, context, found);
    for (Object *const object : found) {
      if (listed.insert(object).second) {
        results.push_back(object);
        appended = true;
      }
    }
  }
  return appended;
}
