#pragma once

#include "v/Structures/Attachment_point_factory.h"

#include <memory>
#include <string>

class Hierarchical_attachment_point;

namespace Particle_system {

class Manager;
class System_definition;

// The attachment-point kinds of "PS_" tags: a trail for the name "TRAIL" in
// any case, else a generator of the particle system of that name. Each
// hangs its node under a full-transform point.
class Factory {
 public:
  // Holds one reference to the definition of the file named by the point
  // for as long as the mesh lives.
  class Manufacture_particle_generator : public Attachment_point_factory::Manufacturer {
   public:
    // The file is the engine option's particle folder, a backslash, the
    // name and ".PSystem", taken from the manager.
    Manufacture_particle_generator(Manager &manager, const std::string &name);
    ~Manufacture_particle_generator() override;

    // True when the file gave a definition.
    bool Valid() const { return definition != nullptr; }
    const std::string &Path() const { return path; }
    const System_definition *Definition() const { return definition; }
    // A generator of the definition under the point.
    void Hang_On(Hierarchical_attachment_point &point) const override;

   private:
    std::string path;
    Manager &particles;
    System_definition *definition = nullptr;
  };

  class Manufacture_particle_trail : public Attachment_point_factory::Manufacturer {
   public:
    // A new trail under the point.
    void Hang_On(Hierarchical_attachment_point &point) const override;
  };

  // "TRAIL" in any case.
  static bool Names_Trail(const std::string &name);
  // The manufacturer of a "PS_" point of the given name (the tag after its
  // third character); none when its file gives no definition, with why in
  // error. Without a manager (nothing draws particles) the point is a plain
  // full-transform one.
  static std::unique_ptr<Attachment_point_factory::Manufacturer> Make(Manager *manager, const std::string &name,
                                                                      std::string &error);
};

}  // namespace Particle_system
