/*
 * Keeps one process-wide pointer to the installed categories and answers the static queries
 * through it, falling back to a count of 0, an id of -1, an empty name or false while none is
 * installed.
 */
#include "clientserver/Association_Categories.h"

namespace {

const Association_Categories *installedCategories = nullptr;

}  // namespace

// Only the pointer is kept, so the object must outlive its use here; null uninstalls it.
void Association_Categories::Install(const Association_Categories *const categories) {
  installedCategories = categories;
}

bool Association_Categories::Is_Installed() { return installedCategories != nullptr; }

int32_t Association_Categories::Installed_Count() {
  return installedCategories != nullptr ? installedCategories->Count() : 0;
}

int32_t Association_Categories::Installed_Reason_Id(const int32_t category) {
  return installedCategories != nullptr ? installedCategories->Reason_Id(category) : -1;
}

std::string Association_Categories::Installed_Name(const int32_t category) {
  return installedCategories != nullptr ? installedCategories->Name(category) : std::string();
}

bool Association_Categories::Installed_Is_Server_Only(const int32_t category) {
  return installedCategories != nullptr && installedCategories->Is_Server_Only(category);
}

// Searches upwards, so the lowest index wins if categories share a reason. With nothing installed
// the count is 0 and the null pointer is not touched.
int32_t Association_Categories::Installed_Find_By_Reason(const int32_t reasonId) {
  const int32_t count = Installed_Count();
  for (int32_t category = 0; category < count; ++category) {
    if (installedCategories->Reason_Id(category) == reasonId) {
      return category;
    }
  }
  return -1;
}

int32_t Association_Categories::Installed_Find_By_Name(const std::string &name) {
  // Categories known only by number have empty names, which name nothing.
  const int32_t count = name.empty() ? 0 : Installed_Count();
  for (int32_t category = 0; category < count; ++category) {
    if (installedCategories->Name(category) == name) {
      return category;
    }
  }
  return -1;
}
