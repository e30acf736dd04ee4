#pragma once

#include "v/Particle_system/Generation_decision.h"
#include "v/Particle_system/Particles.h"
#include "v/Particle_system/Referenced_handle.h"
#include "v/Particle_system/State_generator.h"

#include <cstdint>
#include <memory>

namespace Particle_system {

class Manager;

// What one ".PSystem" file becomes: the store every generator of the file
// shares, and the decision and state generator each generator copies.
// Counted: every manufacturer naming the file holds one reference, and the
// release of the last tells the manager to forget the file.
class System_definition {
 public:
  // Count 1, the maker's; empty until a reader fills it.
  explicit System_definition(Manager &manager);
  // Releases the store reference and destroys the prototypes; does not
  // touch the manager's maps (Release does).
  ~System_definition();
  System_definition(const System_definition &) = delete;
  System_definition &operator=(const System_definition &) = delete;

  void Add_Reference() { ++referenceCount; }
  // The last release makes the manager forget the definition, then
  // destroys it; the definition must have been made with new.
  void Release();
  uint32_t Reference_Count() const { return referenceCount; }

  // Taken over by the reader as it completes each part; the store's
  // reference becomes the definition's.
  void Set_Store(Counted_reference<Particles> newStore) { store = std::move(newStore); }
  void Set_Decision(std::unique_ptr<Generation_decision> newDecision) { decision = std::move(newDecision); }
  void Set_State_Generator(std::unique_ptr<State_generator> newGenerator) { states = std::move(newGenerator); }
  // All three parts are there.
  bool Is_Complete() const { return store && decision && states; }

  Manager &Owner() const { return manager; }
  // Each valid only on a complete definition.
  Particles &Store() const { return *store; }
  const Generation_decision &Decision() const { return *decision; }
  const State_generator &State_generation() const { return *states; }

 private:
  uint32_t referenceCount = 1;
  Manager &manager;
  Counted_reference<Particles> store;
  std::unique_ptr<Generation_decision> decision;
  std::unique_ptr<State_generator> states;
};

}  // namespace Particle_system
