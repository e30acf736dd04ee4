/*
 * Forwards each search to another finder that Parse looked up by name. The name has to resolve at
 * that moment, and the searches use the pointer unchecked, so they rely on a successful Parse.
 */
#include "gameset/Object_Finder_Results.h"

#include "gameset/Definition_References.h"
#include "gameset/Object_Finder_Blueprint.h"

bool Object_Finder_Results::Parse(Text_File_Parser &parser) {
  named = Object_Finder_Blueprint::Find(parser);
  return named != nullptr;
}

bool Object_Finder_Results::Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const {
  return named->Find_Server(context, results);
}

bool Object_Finder_Results::Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const {
  return named->Find_Client(context, results);
}

void Object_Finder_Results::Collect_References(Definition_References &references) const {
  references.Add(named);
}
