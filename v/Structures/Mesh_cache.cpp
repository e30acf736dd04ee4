/*
 * Shares loaded meshes under their normalised names and counts the references to each. Load
 * returns the stored handle, or reads the file and fetches its materials; Release drops one
 * reference and destroys the mesh when none is left. Two maps, name to handle and handle to name,
 * change together so that Release can find the name of its handle.
 */
#include "v/Structures/Mesh_cache.h"

#include "core/Diagnostic_Trace.h"
#include "v/Rasteriser/DirectX_8/Resource_name.h"
#include "v/Rasteriser/DirectX_8/Stopwatch.h"
#include "v/Structures/Cache_name.h"

float Mesh_cache::loadSeconds = 0.0f;

Mesh_cache::~Mesh_cache() {
  Diagnostic_Trace("Time spent loading models:     %f seconds\n", static_cast<double>(loadSeconds));
  // Only frees the handles still listed. Materials and attachment models go back through
  // Release_All, which has to run before this.
  for (const auto &[key, handle] : names) {
    delete handle;
  }
}

Mesh_handle *Mesh_cache::Load(const std::string &name, const std::string &textureFolder,
                              const uint32_t textureSizeClass) {
  Stopwatch stopwatch;
  stopwatch.Start();
  std::string key = name;
  Normalise_Resource_Name(key);
  Mesh_handle *result = nullptr;
  error.clear();
  if (const auto found = names.find(key); found != names.end()) {
    // A hit keeps the texture folder and size class of the first load; the arguments play no part.
    result = found->second;
    ++result->referenceCount;
  } else if (animations == nullptr || !Has_Extension(key, ".Mesh3")) {
    error = "Failed to find '" + key + "'\n";
  } else {
    auto handle = std::make_unique<Mesh_handle>();
    handle->serial = nextSerial++;
    handle->mesh = std::make_unique<Mesh>();
    if (handle->mesh->Load_File(*animations, key, textureFolder, textureSizeClass)) {
      if (materials != nullptr) {
        handle->mesh->Fetch_Materials(*materials);
      }
      result = handle.release();
      // Entered only after a successful load, so a name that failed is tried again next time.
      names.emplace(key, result);
      reverse.emplace(result, key);
    } else {
      error = handle->mesh->Get_Error();
    }
  }
  stopwatch.Stop();
  loadSeconds += stopwatch.Elapsed_Milliseconds() * 0.001f;
  return result;
}

void Mesh_cache::Destroy(Mesh_handle *const handle) {
  if (materials != nullptr) {
    handle->mesh->Release_Materials(*materials);
  }
  if (animations != nullptr) {
    handle->mesh->Release_Resources(*animations);
  }
  delete handle;
}

void Mesh_cache::Release(Mesh_handle *&handle) {
  Mesh_handle *const held = handle;
  handle = nullptr;
  // The flag is tested first: after Release_All the handle is already deleted and its count must
  // not be touched.
  if (shuttingDown || held == nullptr || --held->referenceCount > 0) {
    return;
  }
  if (const auto entry = reverse.find(held); entry != reverse.end()) {
    names.erase(entry->second);
    reverse.erase(entry);
  }
  Destroy(held);
}

void Mesh_cache::Release_All() {
  while (!names.empty()) {
    // Destroyed whatever its reference count, after leaving both maps.
    Mesh_handle *const handle = names.begin()->second;
    names.erase(names.begin());
    reverse.erase(handle);
    Destroy(handle);
  }
  shuttingDown = true;
}
