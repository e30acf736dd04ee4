#include "clientserver/Association_Categories.h"

namespace {

const Association_Categories *installed = nullptr;

}  // namespace

void Association_Categories::Install(const Association_Categories *const categories) { installed = categories; }

int32_t Association_Categories::Installed_Count() { return installed != nullptr ? installed->Count() : 0; }

int32_t Association_Categories::Installed_Reason_Id(const int32_t category) {
  return installed != nullptr ? installed->Reason_Id(category) : -1;
}

std::string Association_Categories::Installed_Name(const int32_t category) {
  return installed != nullptr ? installed->Name(category) : std::string();
}
