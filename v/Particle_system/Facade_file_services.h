#pragma once

#include "v/Particle_system/System_file_services.h"

class Animation_cache;
class Game_interface;

namespace Particle_system {

// The program's way of reading system files: gravity from the facade's
// options, sprites through its sprite manager, meshes from the particle
// texture folder through the animation cache's meshes, and stores from its
// current driver.
class Facade_file_services : public System_file_services {
 public:
  explicit Facade_file_services(Game_interface &facade) : facade(facade) {}

  // Borrowed; none refuses "Mesh" systems.
  void Set_Animation_Cache(Animation_cache *cache) { animations = cache; }

  float Gravity() const override;
  Sprite *Load_Sprite(const std::string &fileName, std::string &error) override;
  void Free_Sprite(Sprite *&sprite) override;
  Mesh_handle *Load_Mesh(const std::string &fileName, std::string &error) override;
  void Release_Mesh(Mesh_handle *&mesh) override;
  Particles *Create_Store(Store_request &request, Manager &manager, std::string &error) override;

 private:
  Game_interface &facade;
  Animation_cache *animations = nullptr;
};

}  // namespace Particle_system
