#pragma once

#include "v/Structures/Scene_node.h"

#include <memory>

namespace Particle_system {

class Generation_decision;
class Particles;
class State_generator;
class System_definition;

// The scene node that gives birth to particles where an attachment point
// of a model is: every frame it is drawn its decision says how many to add
// to the store it shares with every generator of the same definition.
class Generator : public Scene_node {
 public:
  // Takes one reference to the definition's store and clones its decision
  // and state generator; the definition itself is not held.
  explicit Generator(const System_definition &definition);
  // Releases the store, destroying it when it held the last reference.
  ~Generator() override;

  // Emits, then draws the children. A generator whose model lay outside the
  // view breaks its run of frames and draws nothing below; one whose
  // detail level is above the option's emits nothing but draws below.
  void render(Render_context &context) override;

  Particles &Store() const { return *store; }
  const Generation_decision &Decision() const { return *decision; }

 private:
  Particles *store;
  std::unique_ptr<Generation_decision> decision;
  std::unique_ptr<State_generator> stateGenerator;
};

}  // namespace Particle_system
