#include "clientserver/Manifestor_Services.h"

namespace {

const Manifestor_Services *installed = nullptr;

}  // namespace

void Manifestor_Services::Install(const Manifestor_Services *const services) { installed = services; }

const Manifestor_Services *Manifestor_Services::Installed() { return installed; }
