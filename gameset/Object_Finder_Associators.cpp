/*
 * Follows associations backwards: from the context to the objects that hold it in a category. It
 * reads the back references recorded on the context instead of searching other objects, and one
 * template serves both sides.
 */
#include "gameset/Object_Finder_Associators.h"

#include "gameset/Associate_Category_Registry.h"
#include "gameset/Finder_Admission.h"
#include "gameset/Item_Declaration_Registry.h"

namespace {

template <typename Object>
bool Append_Live_Holders(const Object &context, const int32_t category, std::list<Object *> &results) {
  // The category is translated to its reason id because back references are looked up by reason;
  // references held for other reasons are not visited.
  const std::vector<Back_Reference> *const records =
      context.Find_Back_References(Associate_Category_Registry::Get_Reason_Id(category));
  if (records == nullptr) {
    return false;
  }
  bool appended = false;
  for (const Back_Reference &record : *records) {
    // Holders that are no game object (a task, an interface) are passed over.
    auto *const holder = dynamic_cast<Object *>(record.holder);
    // The null test must come first, since the cast gives null for other holders. Nothing removes
    // duplicates: a holder with two records here is listed twice.
    if (holder != nullptr && Finder_Admission::Is_Live(*holder)) {
      results.push_back(holder);
      appended = true;
    }
  }
  return appended;
}

}  // namespace

Object_Finder_Associators::Object_Finder_Associators()
    : Object_Finder_Named_Index(Associate_Category_Registry::Names(), "Associators '") {}

bool Object_Finder_Associators::Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const {
  return Append_Live_Holders(context, Get_Index(), results);
}

bool Object_Finder_Associators::Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const {
  if (Associate_Category_Registry::Get_Visibility(Get_Index()) == Item_Declaration_Registry::SERVER_ONLY) {
    return false;
  }
  return Append_Live_Holders(context, Get_Index(), results);
}
