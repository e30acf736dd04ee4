#include "clientserver/Reaction_Services.h"

namespace {

const Reaction_Services *installed = nullptr;

}  // namespace

void Reaction_Services::Install(const Reaction_Services *const services) { installed = services; }

const Reaction_Services *Reaction_Services::Installed() { return installed; }
