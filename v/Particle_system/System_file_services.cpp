/*
 * Maps a store kind to a fixed lower-case word; a value outside the four enumerators passes the
 * switch and gives "unknown", not null.
 */
#include "v/Particle_system/System_file_services.h"

#include "v/Particle_system/Colour_fn.h"
#include "v/Particle_system/Force.h"

namespace Particle_system {

const char *Store_kind_name(const Store_kind kind) {
  switch (kind) {
    case Store_kind::POINTS:
      return "points";
    case Store_kind::STREAKS:
      return "streaks";
    case Store_kind::SPRITES:
      return "sprites";
    case Store_kind::MESHES:
      return "meshes";
  }
  return "unknown";
}

}  // namespace Particle_system
