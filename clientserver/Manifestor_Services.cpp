/*
 * Holds the installed blueprint services without owning them and answers index and name lookups
 * through them. Both lookups test the services and the blueprint before using either.
 */
#include "clientserver/Manifestor_Services.h"

namespace {

const Manifestor_Services *installedManifestorServices = nullptr;

}  // namespace

void Manifestor_Services::Install(const Manifestor_Services *const services) { installedManifestorServices = services; }

const Manifestor_Services *Manifestor_Services::Installed() { return installedManifestorServices; }

int32_t Manifestor_Services::Index_Of(const Manifestor_Blueprint *const blueprint) {
  return installedManifestorServices != nullptr && blueprint != nullptr
             ? installedManifestorServices->Blueprint_Index(*blueprint)
             : -1;
}

// Returns a copy, so the name stays valid after the services are removed.
std::string Manifestor_Services::Name_Of(const Manifestor_Blueprint *const blueprint) {
  return installedManifestorServices != nullptr && blueprint != nullptr
             ? installedManifestorServices->Blueprint_Name(*blueprint)
             : std::string();
}
