#include "v/Rasteriser/DirectX_8/Display_system.h"

#include "platform/Render_System.h"
#include "v/Font_System/Font_manager.h"
#include "v/Rasteriser/DirectX_8/Enumeration.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Rasteriser/DirectX_8/Material_description.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"
#include "v/Rasteriser/DirectX_8/Terrain_landscape.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Sprite_manager.h"

#include <cmath>

Display_system::Display_system(Engine_options &options_, System_services &services_,
                               std::unique_ptr<platform::Render_System> system_)
    : options(options_),
      services(services_),
      system(std::move(system_)),
      materialCache(std::make_unique<Material_cache>(*this)),
      spriteManager(std::make_unique<Sprite_manager>(*this)),
      fontManager(std::make_unique<Font_manager>(*this)) {}

Display_system::~Display_system() {
  // Font atlases and sprite pages give back their materials and textures
  // while the driver that made them still exists.
  fontManager.reset();
  spriteManager.reset();
  Release_Standard_Materials();
  // Device textures go while their device still exists; the materials,
  // holding only handles by then, go after the driver.
  materialCache->Textures().Release_All();
  // The adapter tree goes before the driver.
  adapters.clear();
  driver.reset();
  materialCache.reset();
}

void Display_system::Release_Standard_Materials() {
  for (uint32_t i = 0; i < STANDARD_MATERIAL_COUNT; ++i) {
    // Handles are counted once per standard material, even when two share one.
    materialCache->Release(standardEntries[i]);
    standardMaterials[i] = nullptr;
  }
}

void Display_system::Fetch_Standard_Materials() {
  Release_Standard_Materials();
  Material_cache &cache = *materialCache;
  standardEntries[0] = cache.Get_Untextured(false, false);
  standardEntries[1] = cache.Get_Untextured(true, false);
  Material_layer untextured;
  untextured.layer_flags = Material_layer::LIT | Material_layer::VERTEX_ALPHA;
  Material_description lines;
  lines.Set_Layers(untextured, Material_description::DEPTH_TEST);
  standardEntries[2] = cache.Get(lines);
  Material_description triangles;
  triangles.Set_Layers(untextured, 0);
  standardEntries[3] = cache.Get(triangles);
  Material_layer blob;
  blob.layer_flags = Material_layer::LIT | Material_layer::TEXTURED | Material_layer::VERTEX_ALPHA;
  blob.name = options.shadow_blob_filename.Get();
  Material_description shadow;
  shadow.Set_Layers(blob, Material_description::DEPTH_TEST | Material_description::MIPMAPS |
                              Material_description::DARKEN);
  shadow.bordered_textures = 1;
  standardEntries[4] = cache.Get(shadow);
  if (standardEntries[4] == nullptr) {
    options.enable_dynamic_shadows = 0;
    standardEntries[4] = cache.Get_Untextured(false, false);
  }
  for (uint32_t i = 0; i < STANDARD_MATERIAL_COUNT; ++i) {
    standardMaterials[i] = standardEntries[i] != nullptr ? standardEntries[i]->Material() : nullptr;
  }
}

void Display_system::Enumerate() {
  if (adapters.empty() && system != nullptr) {
    DirectX_8::Enumeration::Enumerate(*system, options, adapters);
  }
}

void Display_system::Install_Driver(std::unique_ptr<Rasteriser_driver> newDriver) {
  // The landscape's data was made on the old driver's device and goes while
  // that driver still exists; it is made again on the new one.
  Terrain_landscape *const landscape = driver != nullptr ? driver->Current_Landscape() : nullptr;
  if (landscape != nullptr) {
    landscape->Release_Driver_Data();
  }
  // Textures belong to the device of the driver that made them: they go
  // with it and come back from their files on the new one.
  Release_Standard_Materials();
  materialCache->Textures().Release_All();
  driver.reset();
  driver = std::move(newDriver);
  if (driver != nullptr) {
    materialCache->Textures().Reload_All();
    Fetch_Standard_Materials();
    // Pages made on the previous device are made again on the new one.
    spriteManager->Reload();
    fontManager->Recreate_Device_Objects();
    if (landscape != nullptr) {
      landscape->Rebuild_Driver_Data(*driver);
    }
  }
}

Rasteriser_material *Display_system::Standard_Material(const uint32_t number) const {
  if (number == 0 || number > STANDARD_MATERIAL_COUNT) {
    return nullptr;
  }
  return standardMaterials[number - 1];
}

Cached_material *Display_system::Standard_Entry(const uint32_t number) const {
  if (number == 0 || number > STANDARD_MATERIAL_COUNT) {
    return nullptr;
  }
  return standardEntries[number - 1];
}

void Display_system::Set_Standard_Material(const uint32_t number, Rasteriser_material *const material) {
  if (number != 0 && number <= STANDARD_MATERIAL_COUNT) {
    standardMaterials[number - 1] = material;
  }
}

void Display_system::Set_Screen_Size(const uint32_t width, const uint32_t height) {
  screenWidth = width;
  screenHeight = height;
  if (gameInterface != nullptr) {
    gameInterface->Take_Display_Size(width, height);
  }
}

void Display_system::Apply_Full_Screen_Window_Style() {
  if (gameInterface != nullptr) {
    gameInterface->Apply_Full_Screen_Window_Style();
  }
}

float Display_system::Lod_Factor() const {
  if (options.enable_lod.Get() == 0 || driver == nullptr || driver->Current_Camera() == nullptr ||
      driver->Viewport_Height() == 0) {
    return 0.0f;
  }
  const Camera &camera = *driver->Current_Camera();
  return 2.0f * camera.Near() * std::tan(camera.Field_Of_View() / 2.0f) / static_cast<float>(driver->Viewport_Height());
}
