#include "v/Particle_system/Manager.h"

#include "core/Diagnostic_Trace.h"
#include "v/Particle_system/Facade_file_services.h"
#include "v/Particle_system/Particle_trail.h"
#include "v/Particle_system/Particles.h"
#include "v/Particle_system/System_definition.h"
#include "v/Particle_system/System_file_reader.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Render_context.h"

#include <algorithm>

namespace Particle_system {

Manager::Manager(Game_interface &facade)
    : facade(facade),
      facadeServices(std::make_unique<Facade_file_services>(facade)),
      fileServices(facadeServices.get()) {}

Manager::~Manager() { Free_Systems(); }

void Manager::Set_File_Services(System_file_services *const services) {
  fileServices = services != nullptr ? services : facadeServices.get();
}

void Manager::Set_Animation_Cache(Animation_cache *const cache) { facadeServices->Set_Animation_Cache(cache); }

System_definition *Manager::Get_System(const std::string &path) {
  if (systemsFreed) {
    return nullptr;
  }
  const auto found = paths.find(path);
  if (found != paths.end()) {
    found->second->Add_Reference();
    return found->second;
  }
  if (std::find(reading.begin(), reading.end(), path) != reading.end()) {
    return Refuse("Particle system '" + path + "' holds itself through a mesh\n");
  }
  if (reading.size() >= MAX_NESTING) {
    return Refuse("Particle system '" + path + "' hangs in meshes of systems more than " +
                  std::to_string(MAX_NESTING) + " deep\n");
  }
  ++filesRead;
  auto definition = std::make_unique<System_definition>(*this);
  std::string error;
  System_file_reader reader(*fileServices);
  reading.push_back(path);
  const bool read = reader.Read(path, *definition, error);
  reading.pop_back();
  if (!read || !definition->Is_Complete()) {
    // Nothing is remembered of a failure: the file may be mended or
    // installed before the next model asks for it.
    return Refuse(error.empty() ? "Particle system '" + path + "' is incomplete\n" : error);
  }
  System_definition *const made = definition.release();
  paths.emplace(path, made);
  definitions.emplace(made, path);
  return made;
}

// Told where it happens: the asker that fails in turn (a mesh, a model) may
// say only that it failed, or nothing.
System_definition *Manager::Refuse(const std::string &why) {
  lastError = why;
  Diagnostic_Trace("Warning: %s%s", why.c_str(), why.ends_with('\n') ? "" : "\n");
  return nullptr;
}

void Manager::Forget_System(System_definition &definition) {
  const auto found = definitions.find(&definition);
  if (found == definitions.end()) {
    return;
  }
  paths.erase(found->second);
  definitions.erase(found);
}

void Manager::Release_System(System_definition *&definition) {
  // After Free_Systems the pointer names a destroyed definition: it is only
  // compared, never followed.
  if (definition != nullptr && definitions.contains(definition)) {
    definition->Release();
  }
  definition = nullptr;
}

void Manager::Free_Systems() {
  while (!definitions.empty()) {
    System_definition *const definition = const_cast<System_definition *>(definitions.begin()->first);
    paths.erase(definitions.begin()->second);
    definitions.erase(definitions.begin());
    delete definition;
  }
  systemsFreed = true;
}

void Manager::Register_Running(Particles &store) {
  if (runningSerials.contains(&store)) {
    return;
  }
  const uint64_t serial = nextRunningSerial++;
  running.emplace(serial, &store);
  runningSerials.emplace(&store, serial);
}

void Manager::Unregister_Running(Particles &store) {
  const auto found = runningSerials.find(&store);
  if (found == runningSerials.end()) {
    return;
  }
  running.erase(found->second);
  runningSerials.erase(found);
}

void Manager::Queue_Trail(Particle_trail &trail) { trails.push_back(&trail); }

size_t Manager::Particle_Count() const {
  size_t total = 0;
  for (const auto &[serial, store] : running) {
    total += store->Count();
  }
  return total;
}

void Manager::Render(Render_context &context) {
  // Particles and trail corners are world positions: the pass draws them
  // under the camera's bare view.
  Camera *const camera = context.camera;
  const bool placed = camera != nullptr && camera->Push(Matrix3x4_template<float>::Identity);
  for (auto next = running.begin(); next != running.end();) {
    // A store that loses its last particle leaves the set while it
    // integrates, so the walk moves on first.
    Particles &store = *next->second;
    ++next;
    store.Integrate(context, context.seconds);
    store.Draw(context);
  }
  for (const Particle_trail *const trail : trails) {
    trail->Draw(context);
  }
  trails.clear();
  if (placed) {
    camera->Pop();
  }
}

void Manager::Release_All() {
  std::vector<Particles *> stores;
  stores.reserve(running.size());
  for (const auto &[serial, store] : running) {
    stores.push_back(store);
  }
  for (Particles *const store : stores) {
    store->Release_Particles();
  }
  running.clear();
  runningSerials.clear();
}

}  // namespace Particle_system
