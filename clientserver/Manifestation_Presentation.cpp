#include "clientserver/Manifestation_Presentation.h"

namespace {

Manifestation_Presentation *installed = nullptr;

}  // namespace

void Manifestation_Presentation::Install(Manifestation_Presentation *const presentation) { installed = presentation; }

Manifestation_Presentation *Manifestation_Presentation::Installed() { return installed; }
