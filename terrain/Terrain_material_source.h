#pragma once

#include <cstdint>
#include <string>

class Cached_material;
class Driver_dynamic_texture;

// Where the terrain's materials come from: the engine's material cache,
// which makes them on the display device. Until the terrain renderer is
// wired to it, a landscape is built without one and its texture set keeps
// the bookkeeping (which files and pages, in which order) with no materials.
class Terrain_material_source {
 public:
  enum Form : int32_t { FIRST_TERRAIN, SECOND_TERRAIN, WATER };

  virtual ~Terrain_material_source() = default;
  // A reference-counted material for the file; null when there is none.
  virtual Cached_material *Load(const std::string &fileName, Form form, int32_t textureOption) = 0;
  // A material of no file over one of the rasteriser's lighting pages;
  // null when there is none.
  virtual Cached_material *Load_Lighting_Page(Driver_dynamic_texture &page) = 0;
  virtual void Release(Cached_material *material) = 0;
};
