/*
 * Picks out those associates of the context, in the one category the definition names, whose
 * disable count is above zero. The base class holds the category as an index, which both sides use
 * to fetch the member collection. The result tells whether this call appended something, not
 * whether the list holds anything.
 */
#include "gameset/Object_Finder_Disabled_Associates.h"

#include "clientserver/Client_Side_Object.h"
#include "clientserver/Server_Side_Object.h"
#include "gameset/Associate_Category_Registry.h"

Object_Finder_Disabled_Associates::Object_Finder_Disabled_Associates()
    : Object_Finder_Named_Index(Associate_Category_Registry::Names(), "Disabled Associates '") {}

bool Object_Finder_Disabled_Associates::Find_Server(Server_Side_Object &context,
                                                     Server_Finder_Result_List &results) const {
  const auto *const members = context.Find_Associates(Get_Index());
  // A null collection means that the context has none for this category, which counts as finding
  // nothing.
  if (members == nullptr) {
    return false;
  }
  bool appended = false;
  for (const auto &[id, member] : *members) {
    // Disabling is counted, so a member disabled twice and enabled once still has 1 and is still
    // taken.
    if (member->Disable_Count() > 0) {
      results.push_back(member);
      appended = true;
    }
  }
  return appended;
}

bool Object_Finder_Disabled_Associates::Find_Client(Client_Side_Object &context,
                                                     Client_Finder_Result_List &results) const {
  const Client_Side_Object::Member_Set *const members = context.Find_Association(Get_Index());
  if (members == nullptr) {
    return false;
  }
  bool appended = false;
  for (Client_Side_Object *const member : *members) {
    if (member->Disable_Count() > 0) {
      results.push_back(member);
      appended = true;
    }
  }
  return appended;
}
