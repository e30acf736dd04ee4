#pragma once

#include <memory>

namespace Particle_system {

// A component read once from a system file and copied into every generator
// that uses it; a copy has the settings of the original and fresh run-time
// state of its own.
template <typename T>
class Prototype {
 public:
  Prototype() = default;
  virtual ~Prototype() = default;

  virtual std::unique_ptr<T> Clone() const = 0;

 protected:
  Prototype(const Prototype &) = default;
  Prototype &operator=(const Prototype &) = default;
};

}  // namespace Particle_system
