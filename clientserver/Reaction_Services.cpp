/*
 * Holds the one process-wide pointer to the installed services, null until Install is called and
 * never deleted here.
 */
#include "clientserver/Reaction_Services.h"

namespace {

const Reaction_Services *installedReactionServices = nullptr;

}  // namespace

void Reaction_Services::Install(const Reaction_Services *const services) { installedReactionServices = services; }

const Reaction_Services *Reaction_Services::Installed() { return installedReactionServices; }
