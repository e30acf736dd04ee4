#pragma once

#include "terrain/Packed_terrain_textures.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

class Cached_material;
class Engine_Load_Progress_Callback;
class Terrain_material_source;

// The materials a landscape's tiles are drawn with: one per texture file of
// the texture database, in the order of its file list, or, when the map has
// a packed texture table, one per texture page, and the water surface.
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

 private:
  void Load_Terrain_Textures();
  bool Load_Packed_Table();
  Cached_material *Load(const std::string &fileName, int32_t form, int32_t option) const;
  void Release_Terrain();

  Setup setup;
  std::unique_ptr<Packed_terrain_textures> packed;
  size_t materialCount = 0;
  std::vector<Cached_material *> firstForm;
  std::vector<Cached_material *> secondForm;
  Cached_material *waterSurface = nullptr;
};
