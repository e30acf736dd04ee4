/*
 * Holds the one installed presentation without owning it; a later Install replaces it and does not
 * delete the old one.
 */
#include "clientserver/Manifestation_Presentation.h"

namespace {

Manifestation_Presentation *installedPresentation = nullptr;

}  // namespace

void Manifestation_Presentation::Install(Manifestation_Presentation *const presentation) {
  installedPresentation = presentation;
}

Manifestation_Presentation *Manifestation_Presentation::Installed() { return installedPresentation; }
