/*
 * Finds the live objects registered under an alias, on either side. Both searches ignore the
 * context object and go through one template, whose object type selects the server's or the
 * client's members.
 */
#include "gameset/Object_Finder_Alias.h"

#include "gameset/Alias_Registry.h"
#include "gameset/Finder_Admission.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Item_Declaration_Registry.h"

#include <vector>

namespace {

template <typename Object>
bool Append_Live_Members(const int32_t alias, std::list<Object *> &results) {
  std::vector<Object *> members;
  if (!Finder_Role_Sources::Current().Collect_Alias_Members(alias, members)) {
    return false;
  }
  bool appended = false;
  for (Object *const member : members) {
    // Members that are not live are skipped, so an alias whose members are all dead answers false,
    // just like one without members.
    if (Finder_Admission::Is_Live(*member)) {
      results.push_back(member);
      appended = true;
    }
  }
  return appended;
}

}  // namespace

Object_Finder_Alias::Object_Finder_Alias() : Object_Finder_Named_Index(Alias_Registry::Names(), "Alias '") {}

bool Object_Finder_Alias::Find_Server(Server_Side_Object &, Server_Finder_Result_List &results) const {
  return Append_Live_Members(Get_Index(), results);
}

bool Object_Finder_Alias::Find_Client(Client_Side_Object &, Client_Finder_Result_List &results) const {
  // The visibility is checked before any member is collected, so a server-only alias leaves the
  // client's list untouched.
  if (Alias_Registry::Get_Visibility(Get_Index()) == Item_Declaration_Registry::SERVER_ONLY) {
    return false;
  }
  return Append_Live_Members(Get_Index(), results);
}
