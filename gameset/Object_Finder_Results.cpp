#include "gameset/Object_Finder_Results.h"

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

void Object_Finder_Results::Collect_Referenced_Finders(std::vector<const Object_Finder_Blueprint *> &referenced) const {
  referenced.push_back(named);
}
