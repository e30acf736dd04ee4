#pragma once

#include "terrain/Terrain_material_source.h"

class Material_cache;

// The terrain's materials from the engine's material cache: mip-mapped,
// fogged, at the terrain's texture size class, marked as terrain (the
// first and second forms) or as the water surface.
class Material_cache_terrain_source : public Terrain_material_source {
 public:
  // The cache is borrowed and must outlive every material handed out.
  explicit Material_cache_terrain_source(Material_cache &cache) : cache(cache) {}

  Cached_material *Load(const std::string &fileName, Form form, int32_t textureOption) override;
  Cached_material *Load_Lighting_Page(Driver_dynamic_texture &page) override;
  void Release(Cached_material *material) override;

 private:
  Material_cache &cache;
};
