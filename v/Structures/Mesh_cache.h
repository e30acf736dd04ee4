#pragma once

#include "v/Structures/Mesh.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class Animation_cache;
class Material_cache;
namespace Particle_system {
class Manager;
}

// A mesh shared by reference count.
struct Mesh_handle {
  uint32_t referenceCount = 1;
  std::unique_ptr<Mesh> mesh;
  // In the order meshes were loaded, so that what is sorted by mesh comes
  // out the same in every run.
  uint32_t serial = 0;
};

// Loads each ".Mesh3" once and shares it under its normalised name. Its
// meshes' attachment models come from the animation cache, which the engine
// makes after this one and links in.
class Mesh_cache {
 public:
  Mesh_cache() = default;
  // Prints the time spent loading.
  ~Mesh_cache();
  Mesh_cache(const Mesh_cache &) = delete;
  Mesh_cache &operator=(const Mesh_cache &) = delete;

  // Borrowed; the animation cache links itself in and out.
  void Set_Animation_Cache(Animation_cache *cache) { animations = cache; }
  // Borrowed, from the display while there is one; meshes loaded while it
  // is set take their materials from it, and give them back when they go.
  // None where nothing is drawn. Every mesh must be released before the
  // display's cache goes.
  void Set_Material_Cache(Material_cache *cache) { materials = cache; }
  // Borrowed, from the facade where particles are drawn: the "PS_" points
  // of meshes loaded while it is set make particle systems and trails, and
  // a point whose file gives no system fails its mesh. It must outlive those
  // meshes. None (a server, a tool that draws nothing) leaves such points
  // bare.
  void Set_Particle_Manager(Particle_system::Manager *manager) { particles = manager; }
  Particle_system::Manager *Particle_Manager() const { return particles; }

  // A raised reference to the named mesh, loaded on first use; none for a
  // name without ".Mesh3", a missing or faulty file (not remembered: a later
  // request tries again) or when no animation cache is linked.
  Mesh_handle *Load(const std::string &name, const std::string &textureFolder, uint32_t textureSizeClass);
  // Drops one reference and clears the caller's pointer; after Release_All
  // only the pointer is cleared.
  void Release(Mesh_handle *&handle);
  // Frees every mesh whatever its count; from then on Release only clears.
  void Release_All();

  // The last load's failure, as the reader gave it.
  const std::string &Get_Error() const { return error; }
  size_t Size() const { return names.size(); }
  static float Get_Load_Seconds() { return loadSeconds; }

 private:
  void Destroy(Mesh_handle *handle);

  std::map<std::string, Mesh_handle *> names;
  std::map<const Mesh_handle *, std::string> reverse;
  Animation_cache *animations = nullptr;
  Material_cache *materials = nullptr;
  Particle_system::Manager *particles = nullptr;
  bool shuttingDown = false;
  std::string error;
  uint32_t nextSerial = 1;
  static float loadSeconds;
};
