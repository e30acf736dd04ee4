#pragma once

#include "v/Rasteriser/DirectX_8/Rasteriser_texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Bitmap;
class Display_system;
class Rasteriser_driver;

// One shared texture. Its handle stays valid across a device reset while
// the texture behind it is released and made again.
class Cached_texture {
 public:
  int32_t Reference_Count() const { return referenceCount; }
  // The normalised file name; empty for a texture handed in.
  const std::string &Name() const { return name; }
  // None while the device is lost or after a failed reload.
  Rasteriser_texture *Texture() const { return texture.get(); }
  int32_t Mipmaps() const { return mipmaps; }
  int32_t Mip_Kind() const { return mipKind; }

  // Mip kind 1 makes a normal map of the heights in the bitmap first.
  bool Create_Device_Texture(Rasteriser_driver &driver, const Bitmap &bitmap);
  void Release_Device_Texture() { texture.reset(); }

 private:
  friend class Texture_cache;

  int32_t referenceCount = 1;
  std::string name;
  std::unique_ptr<Rasteriser_texture> texture;
  int32_t mipmaps = 0;
  int32_t mipKind = 0;
  int32_t formatClass = 0;
  int32_t sizeClass = 0;
};

// Shares textures by normalised file name and keeps them through a loss of
// the device: everything is released before a reset and reloaded from its
// file afterwards. Handles are released through the cache.
class Texture_cache {
 public:
  // The display (borrowed, it must outlive the cache) gives the current driver.
  explicit Texture_cache(Display_system &display);
  ~Texture_cache();
  Texture_cache(const Texture_cache &) = delete;
  Texture_cache &operator=(const Texture_cache &) = delete;

  // The first load of a name fixes its settings for every later user. Null
  // when the file does not load or no texture can be made of it.
  Cached_texture *Load(const std::string &fileName, int32_t mipmaps, int32_t mipKind, int32_t formatClass,
                       int32_t sizeClass);
  // Takes over a texture its caller made; it is released with the device
  // but never reloaded. Null for no texture.
  Cached_texture *Add_Texture(std::unique_ptr<Rasteriser_texture> texture, int32_t mipmaps, int32_t mipKind,
                              int32_t formatClass, int32_t sizeClass);
  // Lowers the count and clears the handle; the entry goes at 0. An empty
  // handle is left alone.
  void Release(Cached_texture *&handle);
  // Raises the count for another holder of the handle.
  static void Add_Reference(Cached_texture &entry) { ++entry.referenceCount; }

  void Release_All();
  void Reload_All();

  size_t Entry_Count() const { return byName.size() + handedIn.size(); }
  // Live entries over every cache, for statistics.
  static int32_t Live_Entries() { return liveEntries; }

 private:
  bool Restore_Entry(Cached_texture &entry);

  Display_system &display;
  std::map<std::string, std::unique_ptr<Cached_texture>> byName;
  std::vector<std::unique_ptr<Cached_texture>> handedIn;
  static int32_t liveEntries;
};
