#pragma once

#include "v/Particle_system/Referenced_handle.h"
#include "v/Structures/Scene_node.h"

#include <memory>

class Engine_options;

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
  Generator(const Generator &) = delete;
  Generator &operator=(const Generator &) = delete;

  // Emits, then draws the children. A generator whose model lay outside the
  // view breaks its run of frames and draws nothing below; one whose
  // detail level is above the option's emits nothing but draws below.
  void render(Render_context &context) override;

  Particles &Store() const { return *store; }
  const Generation_decision &Decision() const { return *decision; }

 private:
  Counted_reference<Particles> store;
  std::unique_ptr<Generation_decision> decision;
  std::unique_ptr<State_generator> stateGenerator;
  // The facade's, through the definition's manager: the detail level.
  const Engine_options &options;
  // Whether the decision has run once.
  bool seen = false;
};

}  // namespace Particle_system
