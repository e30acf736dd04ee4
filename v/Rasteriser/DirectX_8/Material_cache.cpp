/*
 * Hands out shared, reference-counted materials, so that equal requests end up with the same
 * entry. The public getters turn names and switches into a Material_description, Get has the
 * driver make a material from it, and Share either keeps that material or drops it for an equal
 * one already held. Release undoes one such request and destroys the entry when its count reaches
 * zero. Entries are owned here, and callers hold plain pointers to them.
 */
#include "v/Rasteriser/DirectX_8/Material_cache.h"

#include "core/Path_Utilities.h"
#include "core/Random_access_file.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Material_description.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"

namespace {

// "x.pc" is the shortest name that could carry a base and an extension.
constexpr size_t MIN_NAME_WITH_BASE = 5;

bool File_Opens(const std::string &name) {
  Random_access_file file;
  return file.Open(To_Wide_String(name), false);
}

std::string Found_Or_Empty(const std::string &name) { return File_Opens(name) ? name : std::string(); }

}  // namespace

Material_cache::Material_cache(Display_system &display_) : display(display_), textures(display_) {}

Material_cache::~Material_cache() {
  textures.Release_All();
  for (auto &entry : entries) {
    entry->material->Release_Textures(textures);
  }
  entries.clear();
}

// The material is made before the search because Same_State compares finished materials, not
// descriptions. The result is null when there is no driver or the driver makes nothing.
Cached_material *Material_cache::Get(const Material_description &description) {
  Rasteriser_driver *const driver = display.Driver();
  if (driver == nullptr) {
    return nullptr;
  }
  auto made = std::make_unique<Cached_material>();
  made->material.reset(driver->create_material(description));
  if (made->material == nullptr) {
    return nullptr;
  }
  return Share(std::move(made));
}

Cached_material *Material_cache::Share(std::unique_ptr<Cached_material> made) {
  for (auto &entry : entries) {
    // Asked in both directions, so one material accepting the other is not enough to share them.
    if (entry->material->Same_State(*made->material) && made->material->Same_State(*entry->material)) {
      // The duplicate's textures go back to the cache before it is destroyed on return; the entry
      // found keeps its own.
      made->material->Release_Textures(textures);
      ++entry->referenceCount;
      return entry.get();
    }
  }
  // Only a material that is kept uses up a serial, so a shared request does not advance the
  // numbering.
  made->serial = nextSerial++;
  entries.push_front(std::move(made));
  return entries.front().get();
}

Material_description Material_cache::Describe_Base_Name(const std::string &fileName, const bool alphaTest,
                                                        const bool depthOff, const bool fogOn,
                                                        const bool mipmaps) const {
  // Switching depth off here stops both writing and testing, unlike Get_Untextured, which goes on
  // writing depth.
  uint32_t flags = (depthOff ? 0u : Material_description::DEPTH_WRITE | Material_description::DEPTH_TEST) |
                   (fogOn ? Material_description::FOG : 0u) | (mipmaps ? Material_description::MIPMAPS : 0u);
  Material_layer layer;
  layer.name = fileName;
  layer.layer_flags = Material_layer::LIT | Material_layer::TEXTURED;
  if (alphaTest) {
    flags |= Material_description::TEXTURE_ALPHA | Material_description::ALPHA_TEST;
  }
  Material_description description;
  const size_t dot = fileName.rfind('.');
  // Without a usable base name there is nothing to build companion file names from, so the texture
  // stands alone.
  if (fileName.size() < MIN_NAME_WITH_BASE || dot == std::string::npos) {
    description.Set_Layers(layer, flags);
    return description;
  }
  const std::string base = fileName.substr(0, dot);
  const Engine_options &options = display.Options();
  const bool bumps = options.enable_bump_maps.Get() == 1;
  // Companion maps are looked for only when their option is exactly 1, and one that does not open
  // is left as an empty name. For "wall.pcx" the suffixes are added to "wall".
  std::string bump = bumps ? Found_Or_Empty(base + BUMP_MAP_SUFFIX) : std::string();
  const std::string normal = bumps ? Found_Or_Empty(base + NORMAL_MAP_SUFFIX) : std::string();
  std::string diffuse;
  if (bumps) {
    // The PCX version wins when both diffuse files exist.
    diffuse = Found_Or_Empty(base + DIFFUSE_MAP_PCX_SUFFIX);
    if (diffuse.empty()) {
      diffuse = Found_Or_Empty(base + DIFFUSE_MAP_TGA_SUFFIX);
    }
  }
  const std::string gloss =
      options.enable_gloss_maps.Get() == 1 ? Found_Or_Empty(base + GLOSS_MAP_SUFFIX) : std::string();
  const std::string bright =
      options.enable_bright_maps.Get() == 1 ? Found_Or_Empty(base + BRIGHT_MAP_SUFFIX) : std::string();
  // A normal map takes the place of a bump map, so at most one of the two is passed on.
  if (!bump.empty() && !normal.empty()) {
    bump.clear();
  }
  // A gloss map is enough by itself, but a diffuse map needs a bump or normal map beside it. A
  // bump map alone, or only a bright map, falls back to the plain layer.
  if (!gloss.empty() || (!diffuse.empty() && (!bump.empty() || !normal.empty()))) {
    description.Set_Maps(layer, flags, bump, normal, diffuse, gloss, bright);
  } else {
    description.Set_Layers(layer, flags);
  }
  return description;
}

Cached_material *Material_cache::Get_By_Base_Name(const std::string &fileName, const bool alphaTest,
                                                  const bool depthOff, const bool fogOn, const bool mipmaps,
                                                  Driver_dynamic_texture *const staticShadows,
                                                  const uint32_t underWater, const uint32_t waterSurface,
                                                  const uint32_t terrainTexture,
                                                  Driver_dynamic_texture *const textureAnimator,
                                                  const uint32_t textureSizeClass) {
  // This way out uses only the depth and fog switches and ignores the other arguments. An empty
  // name with static shadows goes on below, so that the shadows reach the description.
  if (fileName.empty() && staticShadows == nullptr) {
    return Get_Untextured(depthOff, fogOn);
  }
  Material_description description = Describe_Base_Name(fileName, alphaTest, depthOff, fogOn, mipmaps);
  description.static_shadows = staticShadows;
  description.texture_animator = textureAnimator;
  description.under_water = underWater;
  description.water_surface = waterSurface;
  description.terrain_texture = terrainTexture;
  description.texture_size_class = textureSizeClass;
  return Get(description);
}

// Null when the description cannot be filled from the file name, as well as when Get fails.
Cached_material *Material_cache::Get_By_File_Name(const std::string &fileName, const bool depthOff,
                                                  const bool fogOn) {
  Material_description description;
  if (!description.From_File_Name(fileName, depthOff, fogOn)) {
    return nullptr;
  }
  return Get(description);
}

Cached_material *Material_cache::Get_Untextured(const bool depthTestOff, const bool fogOn) {
  Material_layer layer;
  layer.layer_flags = Material_layer::LIT;
  Material_description description;
  const uint32_t depth = depthTestOff ? Material_description::DEPTH_WRITE
                                      : Material_description::DEPTH_WRITE | Material_description::DEPTH_TEST;
  description.Set_Layers(layer, depth | (fogOn ? Material_description::FOG : 0u));
  return Get(description);
}

void Material_cache::Release(Cached_material *&handle) {
  if (handle == nullptr) {
    return;
  }
  // The pointer is copied first because the caller's handle is cleared, even if others still share
  // the entry.
  Cached_material *const entry = handle;
  handle = nullptr;
  if (--entry->referenceCount > 0) {
    return;
  }
  // Textures are given back while the material still exists; removing the entry then destroys it,
  // and any other copy of the pointer is left dangling.
  entry->material->Release_Textures(textures);
  entries.remove_if([entry](const std::unique_ptr<Cached_material> &held) { return held.get() == entry; });
}
