/*
 * Holds reference-counted textures in two stores: a map keyed by normalised file name for those
 * loaded here, and a list for those handed in ready made. Callers hold raw pointers to entries the
 * stores own, so an entry must stay put until its last release. Around a device reset, Release_All
 * comes first and Reload_All after it; both touch only the device textures, leaving entries and
 * counts as they are.
 */
#include "v/Rasteriser/DirectX_8/Texture_cache.h"

#include "core/Path_Utilities.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"
#include "v/Rasteriser/DirectX_8/Resource_name.h"
#include "v/Structures/Bitmap.h"

#include <algorithm>

int32_t Texture_cache::liveEntries = 0;

namespace {

constexpr int32_t HEIGHT_MAP_KIND = 1;

}  // namespace

bool Cached_texture::Create_Device_Texture(Rasteriser_driver &driver, const Bitmap &bitmap) {
  // Dropped first, so a failed creation leaves no texture rather than the old one.
  Release_Device_Texture();
  if (mipKind == HEIGHT_MAP_KIND) {
    Bitmap normals;
    bitmap.Normal_Map_From_Heights(normals, true);
    texture = driver.create_texture(normals, mipmaps, mipKind, formatClass, sizeClass);
  } else {
    texture = driver.create_texture(bitmap, mipmaps, mipKind, formatClass, sizeClass);
  }
  return texture != nullptr;
}

Texture_cache::Texture_cache(Display_system &display_) : display(display_) {}

Texture_cache::~Texture_cache() {
  // The count is shared by all caches, so entries still held here are taken off it.
  liveEntries -= static_cast<int32_t>(Entry_Count());
}

Cached_texture *Texture_cache::Load(const std::string &fileName, const int32_t mipmaps, const int32_t mipKind,
                                    const int32_t formatClass, const int32_t sizeClass) {
  std::string name = fileName;
  Normalise_Resource_Name(name);
  const auto found = byName.find(name);
  if (found != byName.end()) {
    // A hit ignores the settings passed in and does not retry a missing device texture.
    ++found->second->referenceCount;
    return found->second.get();
  }
  auto entry = std::make_unique<Cached_texture>();
  entry->name = name;
  entry->mipmaps = mipmaps;
  entry->mipKind = mipKind;
  entry->formatClass = formatClass;
  entry->sizeClass = sizeClass;
  // Stored and counted only after this succeeds, so a failed load leaves no trace and a later call
  // tries the file again.
  if (!Restore_Entry(*entry)) {
    return nullptr;
  }
  Cached_texture *const handle = entry.get();
  byName.emplace(name, std::move(entry));
  ++liveEntries;
  return handle;
}

bool Texture_cache::Restore_Entry(Cached_texture &entry) {
  Rasteriser_driver *const driver = display.Driver();
  Bitmap bitmap;
  // The order matters: without a driver or a readable file, the entry's present texture is left
  // untouched.
  return driver != nullptr && bitmap.Load(To_Wide_String(entry.name)) &&
         entry.Create_Device_Texture(*driver, bitmap);
}

Cached_texture *Texture_cache::Add_Texture(std::unique_ptr<Rasteriser_texture> texture, const int32_t mipmaps,
                                           const int32_t mipKind, const int32_t formatClass,
                                           const int32_t sizeClass) {
  if (texture == nullptr) {
    return nullptr;
  }
  auto entry = std::make_unique<Cached_texture>();
  entry->texture = std::move(texture);
  entry->mipmaps = mipmaps;
  entry->mipKind = mipKind;
  entry->formatClass = formatClass;
  entry->sizeClass = sizeClass;
  // The name stays empty, which is how Release knows to search this list. Growth of the list moves
  // the owning pointers, not the entries, so handles stay valid.
  handedIn.push_back(std::move(entry));
  ++liveEntries;
  return handedIn.back().get();
}

void Texture_cache::Release(Cached_texture *&handle) {
  if (handle == nullptr) {
    return;
  }
  Cached_texture *const entry = handle;
  handle = nullptr;
  // Two loads of one file give a count of 2: the first release leaves 1 and stops here, the second
  // reaches 0 and removes the entry.
  if (--entry->referenceCount > 0) {
    return;
  }
  entry->Release_Device_Texture();
  --liveEntries;
  if (!entry->name.empty()) {
    byName.erase(entry->name);
    return;
  }
  std::erase_if(handedIn, [entry](const std::unique_ptr<Cached_texture> &held) { return held.get() == entry; });
}

void Texture_cache::Release_All() {
  for (auto &[name, entry] : byName) {
    entry->Release_Device_Texture();
  }
  for (auto &entry : handedIn) {
    entry->Release_Device_Texture();
  }
}

void Texture_cache::Reload_All() {
  for (auto &[name, entry] : byName) {
    // A failure does not stop the loop; that entry keeps its place and its holders.
    Restore_Entry(*entry);
  }
}
