#include "terrain/Material_cache_terrain_source.h"

#include "v/Rasteriser/DirectX_8/Material_cache.h"

Cached_material *Material_cache_terrain_source::Load(const std::string &fileName, const Form form,
                                                     const int32_t textureOption) {
  const uint32_t terrainTexture = form == FIRST_TERRAIN ? 1 : form == SECOND_TERRAIN ? 2 : 0;
  const uint32_t waterSurface = form == WATER ? 1 : 0;
  return cache.Get_By_Base_Name(fileName, false, false, true, true, nullptr, 0, waterSurface, terrainTexture, nullptr,
                                static_cast<uint32_t>(textureOption));
}

// Lighting pages are drawn over the terrain as it is: no mip maps, fogged
// like the ground under them.
Cached_material *Material_cache_terrain_source::Load_Lighting_Page(Driver_dynamic_texture &page) {
  return cache.Get_By_Base_Name("", false, false, true, false, &page, 0, 0, 0, nullptr, 1);
}

void Material_cache_terrain_source::Release(Cached_material *material) { cache.Release(material); }
