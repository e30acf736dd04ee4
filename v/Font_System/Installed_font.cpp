/*
 * Opens font files as FreeType faces and shares each one through a registry of weak pointers. Both
 * ways of acquiring look for a living record under their key, and otherwise start the library if
 * needed, open the face, count it and register the record. The one FT_Library lasts while faces
 * are counted: the last record's destructor ends it, or a failed open that leaves none. Registry,
 * handle and count are plain statics without a lock, so records should be acquired and dropped on
 * one thread.
 */
#include "v/Font_System/Installed_font.h"

#include "core/Random_access_file.h"
#include "v/Rasteriser/DirectX_8/Resource_name.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>

namespace {

// The library lives as long as any face does.
struct Library {
  FT_Library handle = nullptr;
  int32_t faces = 0;
};

Library &Shared_Library() {
  static Library library;
  return library;
}

// Weak entries: the fonts own the records, the registry only finds them.
std::map<std::string, std::weak_ptr<Installed_font>> &Registry() {
  static std::map<std::string, std::weak_ptr<Installed_font>> registry;
  return registry;
}

// A key no normalised resource name can take: it starts with a NUL.
std::string System_Key(const std::string &path, const int32_t index) {
  // The second NUL keeps path and index apart: without it, "/f1" with index 2 and "/f" with index
  // 12 would both end in "/f12".
  return std::string(1, '\0') + path + '\0' + std::to_string(index);
}

bool Start_Library(std::string &error) {
  Library &library = Shared_Library();
  if (library.handle == nullptr && FT_Init_FreeType(&library.handle) != 0) {
    library.handle = nullptr;
    error = "the font engine does not start";
    return false;
  }
  return true;
}

// After a face failed to open: the library goes when no face needs it.
void Stop_Unused_Library() {
  // Start_Library may have made the library just for the face that failed; with no face counted,
  // no destructor would come to end it.
  Library &library = Shared_Library();
  if (library.faces == 0 && library.handle != nullptr) {
    FT_Done_FreeType(library.handle);
    library.handle = nullptr;
  }
}

std::string Face_Name_Of(const std::string &fileName) {
  const size_t slash = fileName.find_last_of("\\/");
  std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  // The folder is cut off first, so a dot in it cannot matter; only the last extension goes:
  // "fonts/Sans.bold.ttf" gives "Sans.bold".
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

std::shared_ptr<Installed_font> Installed_font::Acquire(const std::string &fileName, std::string &error) {
  std::string key = fileName;
  Normalise_Resource_Name(key);
  auto &registry = Registry();
  if (const auto found = registry.find(key); found != registry.end()) {
    // The lock fails once the last user has gone; a new record then takes over the key.
    if (auto shared = found->second.lock()) {
      return shared;
    }
  }
  Random_access_file file;
  if (!file.Open(std::wstring(fileName.begin(), fileName.end()), false)) {
    error = "the typeface file \"" + fileName + "\" does not open";
    return nullptr;
  }
  std::shared_ptr<Installed_font> record(new Installed_font());
  const auto data = file.Get_Data();
  // FreeType does not copy a memory face's data, so the bytes must be in the record before the
  // face opens and stay unchanged until it closes.
  record->bytes.assign(data.begin(), data.end());
  if (!Start_Library(error)) {
    return nullptr;
  }
  Library &library = Shared_Library();
  if (FT_New_Memory_Face(library.handle, record->bytes.data(), static_cast<FT_Long>(record->bytes.size()), 0,
                         &record->face) != 0) {
    // A null face tells the destructor that this record was never counted and has nothing to
    // close.
    record->face = nullptr;
    error = "\"" + fileName + "\" is not a font file";
    Stop_Unused_Library();
    return nullptr;
  }
  // Counted only after the face has opened, to match the one decrement in the destructor.
  ++library.faces;
  record->key = key;
  record->faceName = Face_Name_Of(fileName);
  registry[key] = record;
  return record;
}

std::shared_ptr<Installed_font> Installed_font::Acquire_System(const std::string &path, const int32_t index,
                                                               std::string &error) {
  std::string key = System_Key(path, index);
  auto &registry = Registry();
  if (const auto found = registry.find(key); found != registry.end()) {
    if (auto shared = found->second.lock()) {
      return shared;
    }
  }
  if (!Start_Library(error)) {
    return nullptr;
  }
  std::shared_ptr<Installed_font> record(new Installed_font());
  Library &library = Shared_Library();
  if (FT_New_Face(library.handle, path.c_str(), index, &record->face) != 0) {
    record->face = nullptr;
    error = "the system font \"" + path + "\" does not open";
    Stop_Unused_Library();
    return nullptr;
  }
  ++library.faces;
  record->key = std::move(key);
  record->faceName = Face_Name_Of(path);
  // The local key was moved from above, so the record's own copy is used.
  registry[record->key] = record;
  return record;
}

size_t Installed_font::Registry_Size() { return Registry().size(); }

Installed_font::~Installed_font() {
  Registry().erase(key);
  if (face == nullptr) {
    return;
  }
  // The face closes before the library that made it, and while bytes still exists, since members
  // are destroyed only after this body.
  FT_Done_Face(face);
  Library &library = Shared_Library();
  if (--library.faces == 0) {
    FT_Done_FreeType(library.handle);
    library.handle = nullptr;
  }
}
