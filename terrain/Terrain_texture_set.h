#pragma once

#include "terrain/Packed_terrain_textures.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

class Cached_material;
class Driver_landscape_data;
class Engine_Load_Progress_Callback;
class Terrain_material_source;

// The materials a landscape's tiles are drawn with: one per texture file of
// the texture database, in the order of its file list, or, when the map has
// a packed texture table, one per texture page, the water surface, and with
// static shadows one material per lighting page of the rasteriser.
class Terrain_texture_set {
 public:
  struct Setup {
    // Null: no materials are made (no display), the bookkeeping stays.
    Terrain_material_source *source = nullptr;
    std::vector<std::string> texturePaths;
    int32_t textureOption = 1;
    std::string skyDirectory;
    std::string databaseDirectory;
    std::string terrainTitle;
    // Every (texture file, cell) the map's textures use; a packed table must
    // cover them all.
    std::vector<std::pair<int32_t, uint8_t>> usedCells;
    Engine_Load_Progress_Callback *progress = nullptr;
    // The rasteriser's data of the landscape, which makes the lighting
    // pages; may be null (no lighting pages then).
    Driver_landscape_data *landscapeData = nullptr;
    // Static shadows are on: the lighting pages are made.
    bool lightingPages = false;
  };

  explicit Terrain_texture_set(Setup setup);
  ~Terrain_texture_set();
  Terrain_texture_set(const Terrain_texture_set &) = delete;
  Terrain_texture_set &operator=(const Terrain_texture_set &) = delete;

  // Terrain materials: texture pages with a packed table, else texture files.
  size_t Material_Count() const { return materialCount; }
  std::span<Cached_material *const> First_Form() const { return firstForm; }
  std::span<Cached_material *const> Second_Form() const { return secondForm; }
  Cached_material *Water_Surface() const { return waterSurface; }
  // Null when the map has no usable packed table.
  const Packed_terrain_textures *Packed() const { return packed.get(); }
  // One per lighting page, row by row; empty without static shadows.
  std::span<Cached_material *const> Lighting_Pages() const { return lightingPages; }

  // Frees the terrain and water materials and loads them again, reporting
  // no progress; the lighting pages stay.
  void Reload_Terrain_Textures();
  // Releases the terrain and water materials and, when asked, the lighting
  // pages, which the rasteriser's data then drops too.
  void Free(bool releaseLightingPages);

  // The rasteriser's data prepares its pages and one material is made per
  // page; nothing when they are loaded already or there is no data.
  void Load_Lighting_Pages();
  // The page materials go and the rasteriser's data drops its pages.
  void Release_Lighting_Pages();
  bool Lighting_Pages_Loaded() const { return pagesPrepared; }
  // The rasteriser's data was made again (borrowed, may be null): the pages
  // of the old data go first; new ones are loaded when asked.
  void Set_Landscape_Data(Driver_landscape_data *data);

 private:
  void Load_Terrain_Textures(Engine_Load_Progress_Callback *progress);
  bool Load_Packed_Table(Engine_Load_Progress_Callback *progress);
  Cached_material *Load(const std::string &fileName, int32_t form, int32_t option) const;
  void Release_Terrain();

  Setup setup;
  std::unique_ptr<Packed_terrain_textures> packed;
  size_t materialCount = 0;
  std::vector<Cached_material *> firstForm;
  std::vector<Cached_material *> secondForm;
  Cached_material *waterSurface = nullptr;
  std::vector<Cached_material *> lightingPages;
  // The rasteriser's data made its pages for this set, which drops them.
  bool pagesPrepared = false;
};
