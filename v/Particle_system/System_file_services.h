#pragma once

#include "v/Particle_system/Colour_fn.h"
#include "v/Particle_system/Force.h"
#include "v/Particle_system/Scale_gradient.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mesh_handle;
struct Sprite;

namespace Particle_system {

class Manager;
class Particles;

// The kinds of store a system file can ask for.
enum class Store_kind : uint32_t { POINTS, STREAKS, SPRITES, MESHES };

const char *Store_kind_name(Store_kind kind);

// Everything a store is made from, as the particle block read it.
struct Store_request {
  Store_kind kind = Store_kind::POINTS;
  // Whole seconds; only the maximum is used.
  uint32_t minimumAge = 0;
  uint32_t maximumAge = 0;
  // Taken over by the store that is made.
  std::unique_ptr<Colour_fn> colour;
  // Cloned into the store; the request keeps its own.
  std::vector<std::unique_ptr<Force>> forces;
  uint32_t capacity = 0;
  // Sprites and meshes only: taken over by the store when one is made, left
  // with the request otherwise.
  Sprite *sprite = nullptr;
  Mesh_handle *mesh = nullptr;
  Scale_gradient scales;
  float rateMinimum = 0.0f;
  float rateRange = 0.0f;
};

// What reading a system file needs besides the file: the world's gravity as
// the options hold it now, the sprite or mesh a store draws, and the store,
// which the driver makes. The program's comes from the engine facade.
class System_file_services {
 public:
  virtual ~System_file_services() = default;

  virtual float Gravity() const = 0;
  // Null, with the reason in error, when the file gives none.
  virtual Sprite *Load_Sprite(const std::string &fileName, std::string &error) = 0;
  virtual void Free_Sprite(Sprite *&sprite) = 0;
  // From the particle texture folder; null, with the reason, on failure.
  virtual Mesh_handle *Load_Mesh(const std::string &fileName, std::string &error) = 0;
  virtual void Release_Mesh(Mesh_handle *&mesh) = 0;
  // A new store with one reference, the caller's; null, with the reason,
  // when the driver makes none. On success the store has taken the colour
  // function and the sprite or mesh out of the request.
  virtual Particles *Create_Store(Store_request &request, Manager &manager, std::string &error) = 0;
};

}  // namespace Particle_system
