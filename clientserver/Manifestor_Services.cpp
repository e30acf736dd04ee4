#include "clientserver/Manifestor_Services.h"

namespace {

const Manifestor_Services *installed = nullptr;

}  // namespace

void Manifestor_Services::Install(const Manifestor_Services *const services) { installed = services; }

const Manifestor_Services *Manifestor_Services::Installed() { return installed; }

int32_t Manifestor_Services::Index_Of(const Manifestor_Blueprint *const blueprint) {
  return installed != nullptr && blueprint != nullptr ? installed->Blueprint_Index(*blueprint) : -1;
}

std::string Manifestor_Services::Name_Of(const Manifestor_Blueprint *const blueprint) {
  return installed != nullptr && blueprint != nullptr ? installed->Blueprint_Name(*blueprint) : std::string();
}
