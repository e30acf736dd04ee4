/*
 * Counts down a definition's references and ends its life at zero.
 */
#include "v/Particle_system/System_definition.h"

#include "v/Particle_system/Manager.h"

namespace Particle_system {

System_definition::System_definition(Manager &manager) : manager(manager) {}

System_definition::~System_definition() = default;

void System_definition::Release() {
  if (--referenceCount == 0) {
    // Comes before the delete, as the manager is handed the still living object.
    manager.Forget_System(*this);
    delete this;
  }
}

}  // namespace Particle_system
