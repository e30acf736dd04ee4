/*
 * Answers requests for gravity, sprites, meshes and particle stores by passing them to the facade,
 * the animation cache and the current driver. A load or store that fails returns null with the
 * reason in error; on success error is left as it was. A loaded sprite or mesh travels in a store
 * request and is taken out of it once a store is made with it. The animation cache may be absent,
 * so it is tested wherever it is used.
 */
#include "v/Particle_system/Facade_file_services.h"

#include "v/Particle_system/Colour_fn.h"
#include "v/Particle_system/Force.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Mesh_cache.h"

namespace Particle_system {

namespace {

// Particle sprites wrap and use the full-size page of the sprite manager.
constexpr int32_t SPRITE_SETTING_1 = 1;
constexpr int32_t SPRITE_SETTING_2 = 1;
constexpr int32_t SPRITE_SETTING_3 = 0;
// Particle meshes are small on screen: the texture size class of models
// hung on attachment points.
constexpr uint32_t MESH_TEXTURE_SIZE_CLASS = 1;

}  // namespace

float Facade_file_services::Gravity() const { return facade.Options().gravity.Get(); }

Sprite *Facade_file_services::Load_Sprite(const std::string &fileName, std::string &error) {
  Sprite *const sprite = facade.Load_Sprite(fileName, SPRITE_SETTING_1, SPRITE_SETTING_2, SPRITE_SETTING_3);
  if (sprite == nullptr) {
    // The missing display is told apart only after the load has failed, so the message can name
    // the cause.
    error = facade.Display() == nullptr ? "no display to load the sprite '" + fileName + "' on"
                                        : "the sprite '" + fileName + "' did not load";
  }
  return sprite;
}

void Facade_file_services::Free_Sprite(Sprite *&sprite) { facade.Free_Sprite(sprite); }

Mesh_handle *Facade_file_services::Load_Mesh(const std::string &fileName, std::string &error) {
  // The cache is set after construction and may still be null, in which case no mesh can load.
  if (animations == nullptr) {
    error = "no model cache to load the mesh '" + fileName + "' from";
    return nullptr;
  }
  Mesh_cache &meshes = animations->Get_Mesh_Cache();
  Mesh_handle *const mesh =
      meshes.Load(fileName, facade.Options().particle_system_texture_directory.Get(), MESH_TEXTURE_SIZE_CLASS);
  if (mesh == nullptr) {
    // The cache's own reason is added only when it has one, so the message does not end in a bare
    // colon.
    error = "the mesh '" + fileName + "' did not load" + (meshes.Get_Error().empty() ? "" : ": " + meshes.Get_Error());
  }
  return mesh;
}

// The caller's pointer is null afterwards in either case. The cache must stay set until the meshes
// are released, since without it the pointer is only cleared.
void Facade_file_services::Release_Mesh(Mesh_handle *&mesh) {
  if (animations != nullptr) {
    animations->Get_Mesh_Cache().Release(mesh);
  }
  mesh = nullptr;
}

Particles *Facade_file_services::Create_Store(Store_request &request, Manager &manager, std::string &error) {
  // The driver is asked for at every call and not kept, so a store comes from whichever driver the
  // facade has at that moment.
  Rasteriser_driver *const driver = facade.Driver();
  if (driver == nullptr) {
    error = "no driver to make the particle store";
    return nullptr;
  }
  Particles *store = nullptr;
  switch (request.kind) {
    case Store_kind::POINTS:
      store = driver->create_particle_points(request.minimumAge, request.maximumAge, request.colour, request.forces,
                                             request.capacity, &manager);
      break;
    case Store_kind::STREAKS:
      store = driver->create_particle_streaks(request.minimumAge, request.maximumAge, request.colour,
                                              request.forces, request.capacity, &manager);
      break;
    case Store_kind::SPRITES:
      if (request.sprite != nullptr) {
        store = driver->create_particle_sprites(request.minimumAge, request.maximumAge, request.colour,
                                                request.forces, request.capacity, &manager, *request.sprite,
                                                request.scales, request.rateMinimum, request.rateRange);
        if (store != nullptr) {
          // Cleared only once a store exists, which tells the caller the sprite has been taken.
          // After a failure the pointer is still set and the sprite is still the caller's to free.
          request.sprite = nullptr;
        }
      }
      break;
    case Store_kind::MESHES:
      // The cache is passed by reference along with the mesh, so both must exist before the driver
      // is asked.
      if (request.mesh != nullptr && animations != nullptr) {
        store = driver->create_particle_meshes(request.minimumAge, request.maximumAge, request.colour,
                                               request.forces, request.capacity, &manager, *animations,
                                               *request.mesh, request.scales, request.rateMinimum,
                                               request.rateRange);
        if (store != nullptr) {
          request.mesh = nullptr;
        }
      }
      break;
  }
  // Requests that lack their sprite, mesh or cache also end here, without the driver having been
  // called.
  if (store == nullptr) {
    error = std::string("the driver makes no ") + Store_kind_name(request.kind) + " store";
  }
  return store;
}

}  // namespace Particle_system
