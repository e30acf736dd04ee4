/*
 * Lists the live members that the context holds in one associate category. The server and client
 * objects keep their members in different containers, so each side has its own loop, with the same
 * filter and the same meaning of the answer.
 */
#include "gameset/Object_Finder_Associates.h"

#include "gameset/Associate_Category_Registry.h"
#include "gameset/Finder_Admission.h"
#include "gameset/Item_Declaration_Registry.h"

Object_Finder_Associates::Object_Finder_Associates()
    : Object_Finder_Named_Index(Associate_Category_Registry::Names(), "Associates '") {}

bool Object_Finder_Associates::Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const {
  // Null means the context has no association for this category, which counts as finding nothing.
  const auto *const members = context.Find_Associates(Get_Index());
  if (members == nullptr) {
    return false;
  }
  bool appended = false;
  for (const auto &[id, member] : *members) {
    if (Finder_Admission::Is_Live(*member)) {
      results.push_back(member);
      appended = true;
    }
  }
  // False also when members exist but none is live.
  return appended;
}

bool Object_Finder_Associates::Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const {
  // Only the client search asks for the visibility; the server search works for every category.
  if (Associate_Category_Registry::Get_Visibility(Get_Index()) == Item_Declaration_Registry::SERVER_ONLY) {
    return false;
  }
  const Client_Side_Object::Member_Set *const members = context.Find_Association(Get_Index());
  if (members == nullptr) {
    return false;
  }
  bool appended = false;
  for (Client_Side_Object *const member : *members) {
    if (Finder_Admission::Is_Live(*member)) {
      results.push_back(member);
      appended = true;
    }
  }
  return appended;
}
