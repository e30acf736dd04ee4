/*
 * Asks its sub-finders in the order read and stops at the first that answers true. Both sides
 * share one template.
 */
#include "gameset/Object_Finder_Alternative.h"

#include "core/Text_File_Parser.h"
#include "gameset/Finder_Side.h"

#include <algorithm>

bool Object_Finder_Alternative::Parse(Text_File_Parser &parser) {
  // A count left out, or 0, stands for the usual two operands.
  parser.Read_Int(subFinderCount, CONSUME);
  if (subFinderCount == 0) {
    subFinderCount = 2;
  }
  return Parse_Sub_Finders(parser);
}

bool Object_Finder_Alternative::Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const {
  return Find(context, results);
}

bool Object_Finder_Alternative::Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const {
  return Find(context, results);
}

template <typename Object>
bool Object_Finder_Alternative::Find(Object &context, std::list<Object *> &results) const {
  // The answer decides, not the growth of the list: any_of stops at the first true, so later
  // sub-finders are not run. For the answers false, true, the second ends the search and a third
  // is never asked. Without sub-finders the result is false.
  return std::any_of(Get_Sub_Finders().begin(), Get_Sub_Finders().end(),
                     [&](const auto &finder) { return Find_On_Side(*finder, context, results); });
}
