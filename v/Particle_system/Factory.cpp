/*
 * Turns the name of an attachment point into a manufacturer that can hang a node under points.
 * Make picks the kind: a plain one without a manager, a trail for the reserved name, else a
 * generator whose definition comes from the manager. The manager must outlive a generator
 * manufacturer, which calls it again on destruction.
 */
#include "v/Particle_system/Factory.h"

#include "v/Particle_system/Generator.h"
#include "v/Particle_system/Manager.h"
#include "v/Particle_system/Particle_trail.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Structures/Hierarchical_attachment_point.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace Particle_system {

namespace {

constexpr std::string_view TRAIL_NAME = "TRAIL";
constexpr const char *SYSTEM_EXTENSION = ".PSystem";

}  // namespace

Factory::Manufacture_particle_generator::Manufacture_particle_generator(Manager &manager, const std::string &name)
    : path(manager.Facade().Options().particle_system_directory.Get() + "\\" + name + SYSTEM_EXTENSION),
      particles(manager) {
  this->name = name;
  definition = manager.Get_System(path);
}

// Release_System accepts null and definitions the manager has already freed, so a failed load or
// an earlier Free_Systems needs no test here.
Factory::Manufacture_particle_generator::~Manufacture_particle_generator() { particles.Release_System(definition); }

void Factory::Manufacture_particle_generator::Hang_On(Hierarchical_attachment_point &point) const {
  if (definition != nullptr) {
    point.add_child(new Generator(*definition));
  }
}

void Factory::Manufacture_particle_trail::Hang_On(Hierarchical_attachment_point &point) const {
  point.add_child(new Particle_trail());
}

bool Factory::Names_Trail(const std::string &name) {
  // Only the given name is raised to upper case, so the constant must stay in capitals: "Trail"
  // matches, "TRAILS" does not. The cast keeps negative char values out of toupper, where they are
  // undefined.
  return std::ranges::equal(name, TRAIL_NAME, [](const char a, const char b) {
    return std::toupper(static_cast<unsigned char>(a)) == b;
  });
}

std::unique_ptr<Attachment_point_factory::Manufacturer> Factory::Make(Manager *const manager, const std::string &name,
                                                                      std::string &error) {
  if (manager == nullptr) {
    // Where nothing draws particles the point only carries a place.
    auto bare = std::make_unique<Attachment_point_factory::Manufacturer>();
    bare->name = name;
    return bare;
  }
  // Tested before any file is read, so a system file of this name is never reached from here.
  if (Names_Trail(name)) {
    return std::make_unique<Manufacture_particle_trail>();
  }
  auto generator = std::make_unique<Manufacture_particle_generator>(*manager, name);
  if (!generator->Valid()) {
    error = manager->Last_Error();
    return nullptr;
  }
  return generator;
}

}  // namespace Particle_system
