#pragma once

#include "v/Rasteriser/DirectX_8/Rasteriser_material.h"
#include "v/Rasteriser/DirectX_8/Texture_cache.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

class Display_system;
class Driver_dynamic_texture;
class Material_description;

// One shared material. Its serial orders batches, so that frames draw
// alike from run to run.
class Cached_material {
 public:
  int32_t Reference_Count() const { return referenceCount; }
  Rasteriser_material *Material() const { return material.get(); }
  // Materials made earlier have smaller serials.
  uint64_t Serial() const { return serial; }

 private:
  friend class Material_cache;

  int32_t referenceCount = 1;
  std::unique_ptr<Rasteriser_material> material;
  uint64_t serial = 0;
};

// Orders batch keys by creation, not by address.
struct Cached_material_order {
  bool operator()(const Cached_material *a, const Cached_material *b) const { return a->Serial() < b->Serial(); }
};

// Shares equal materials between everything that draws, and owns the
// texture cache their textures come from. Handles are released here.
class Material_cache {
 public:
  // The map suffixes looked for beside a texture.
  static constexpr const char *BUMP_MAP_SUFFIX = "_BumpMap.pcx";
  static constexpr const char *NORMAL_MAP_SUFFIX = "_NormalMap.pcx";
  static constexpr const char *DIFFUSE_MAP_PCX_SUFFIX = "_DiffuseMap.pcx";
  static constexpr const char *DIFFUSE_MAP_TGA_SUFFIX = "_DiffuseMap.tga";
  static constexpr const char *GLOSS_MAP_SUFFIX = "_GlossMap.tga";
  static constexpr const char *BRIGHT_MAP_SUFFIX = "_BrightMap.tga";

  // The display (borrowed, it must outlive the cache) gives the driver that
  // makes the materials.
  explicit Material_cache(Display_system &display);
  ~Material_cache();
  Material_cache(const Material_cache &) = delete;
  Material_cache &operator=(const Material_cache &) = delete;

  Texture_cache &Textures() { return textures; }

  // Null when the driver makes no material of the description.
  Cached_material *Get(const Material_description &description);
  // The material of a texture file with the maps found beside it.
  Cached_material *Get_By_Base_Name(const std::string &fileName, bool alphaTest, bool depthOff, bool fogOn,
                                    bool mipmaps, Driver_dynamic_texture *staticShadows,
                                    uint32_t underWater, uint32_t waterSurface, uint32_t terrainTexture,
                                    Driver_dynamic_texture *textureAnimator, uint32_t textureSizeClass);
  // One texture layer; ".mat" and ".material" files are refused.
  Cached_material *Get_By_File_Name(const std::string &fileName, bool depthOff, bool fogOn);
  Cached_material *Get_Untextured(bool depthTestOff, bool fogOn);
  // Lowers the count and clears the handle; the material goes at 0.
  void Release(Cached_material *&handle);
  // Raises the count for another holder of the handle.
  static void Add_Reference(Cached_material &entry) { ++entry.referenceCount; }

  size_t Entry_Count() const { return entries.size(); }
  // The description Get_By_Base_Name would make, for inspection.
  Material_description Describe_Base_Name(const std::string &fileName, bool alphaTest, bool depthOff, bool fogOn,
                                          bool mipmaps) const;

 private:
  Cached_material *Share(std::unique_ptr<Cached_material> made);

  Display_system &display;
  Texture_cache textures;
  // Newest first, the order in which sharing looks.
  std::list<std::unique_ptr<Cached_material>> entries;
  uint64_t nextSerial = 1;
};
