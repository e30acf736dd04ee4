/*
 * Shares loaded models by normalised name and frees each one when its count reaches zero. Load
 * looks the key up and on a miss has Load_Resource fill a new bundle, then enters it in names and
 * reverse, which must change together. Combine and Wrap_Mesh make nameless models, kept in
 * combined and wrappers so that Release_All can still reach them. Loading a mesh can come back
 * into Load for the models on its attachment points, so the set of names under way and the nesting
 * error are members, shared by the whole chain of calls.
 */
#include "v/Structures/Animation_cache.h"

#include "core/Diagnostic_Trace.h"
#include "v/Rasteriser/DirectX_8/Resource_name.h"
#include "v/Rasteriser/DirectX_8/Stopwatch.h"
#include "v/Rasteriser/DirectX_8/V_Logging.h"
#include "v/Structures/Animation.h"
#include "v/Structures/Cache_name.h"
#include "v/Structures/Mesh_cache.h"

float Animation_cache::loadSeconds = 0.0f;

namespace {

// The bundles' variation of looping animations, the same on every run.
Lcg_Random bundleRandom(GLOBAL_RANDOM_SEED);

}  // namespace

uint32_t Animation_bundle::Random_Index() const {
  // The empty test comes first because a remainder by zero is undefined. With three animations a
  // draw of 7 gives index 1.
  return animations.empty() ? 0 : bundleRandom.Next() % static_cast<uint32_t>(animations.size());
}

Animation_cache::Animation_cache(Mesh_cache &meshes, const bool highQualityAnimations)
    : meshes(meshes), highQuality(highQualityAnimations) {
  meshes.Set_Animation_Cache(this);
}

Animation_cache::~Animation_cache() {
  Diagnostic_Trace("Time spent loading animations: %f seconds\n", static_cast<double>(loadSeconds));
  // The models go first, while the mesh cache is still linked, because freeing a bundle hands its
  // mesh back to that cache.
  Release_All();
  // The mesh cache lives on, so it must not keep a pointer to this object.
  meshes.Set_Animation_Cache(nullptr);
}

Animation_resource *Animation_cache::Load(const std::string &name, const std::string &textureFolder,
                                          const uint32_t textureSizeClass) {
  Stopwatch stopwatch;
  stopwatch.Start();
  std::string key = name;
  Normalise_Resource_Name(key);
  Animation_resource *result = nullptr;
  // An empty set means this is the outermost call. Clearing the nesting error only here lets a
  // refusal deep in a chain survive until every load above has seen it.
  if (loading.empty()) {
    nestingError.clear();
  }
  if (const auto found = names.find(key); found != names.end()) {
    result = found->second;
    // A model already held is found before the depth test, so it is shared even at the deepest
    // level.
    ++result->referenceCount;
  } else if (loading.size() >= MAX_NESTED_LOADS) {
    // The set holds one key for each load under way, so with 64 in it a further new name is
    // refused before any bundle is made.
    nestingError = "Models hang on each other more than " + std::to_string(MAX_NESTED_LOADS) + " deep at '" + key +
                   "'\n";
    error = nestingError;
    Engine_Log_Printf(*V_Logging::Channel(13), "%s", error.c_str());
  } else {
    auto resource = std::make_unique<Animation_resource>();
    resource->bundle = std::make_unique<Animation_bundle>();
    // A key already in the set is being loaded further up the stack. Skipping it ends the
    // recursion, and the null result leads into the failure branch below.
    if (!loading.contains(key)) {
      loading.insert(key);
      error.clear();
      const bool loaded = Load_Resource(*resource, key, textureFolder, textureSizeClass);
      loading.erase(key);
      if (loaded) {
        // The initial count of 1 becomes the caller's reference. The maps hold plain pointers and
        // count for nothing, so Destroy has to remove their entries.
        result = resource.release();
        names.emplace(key, result);
        reverse.emplace(result, key);
        Engine_Log_Printf(*V_Logging::Channel(12), "%s\n", key.c_str());
      }
    }
    if (result == nullptr) {
      // The bundle's destructor drops no references, so whatever a partial load took is given back
      // here before the unique_ptr frees the rest.
      Release_Bundle(*resource->bundle);
      Engine_Log_Printf(*V_Logging::Channel(13), "Failed to load '%s'\n", key.c_str());
      // The nesting refusal outranks anything the loads in between wrote to error, so the whole
      // chain reports the file that was too deep.
      if (!nestingError.empty()) {
        error = nestingError;
      } else if (error.empty()) {
        error = "Failed to load '" + key + "'\n";
      }
    }
  }
  stopwatch.Stop();
  loadSeconds += stopwatch.Elapsed_Milliseconds() * 0.001f;
  return result;
}

bool Animation_cache::Load_Resource(Animation_resource &resource, const std::string &key,
                                    const std::string &textureFolder, const uint32_t textureSizeClass) {
  Animation_bundle &bundle = *resource.bundle;
  if (Has_Extension(key, ".Mesh3")) {
    bundle.mesh = meshes.Load(key, textureFolder, textureSizeClass);
    error = meshes.Get_Error();
    return bundle.mesh != nullptr;
  }
  if (!Has_Extension(key, ".Anim3")) {
    // Leaves error empty, and Load then supplies its general message.
    return false;
  }
  auto animation = std::make_unique<Animation>();
  if (!animation->Load_File(key, meshes, bundle, Folder_Of(key), textureFolder, textureSizeClass, !highQuality)) {
    // Load_File also loads the reference mesh, so when the animation has nothing to say the reason
    // is taken from the mesh cache.
    error = animation->Get_Error().empty() ? meshes.Get_Error() : animation->Get_Error();
    return false;
  }
  // The new animation's count of 1 becomes the bundle's reference.
  bundle.animations.push_back(animation.release());
  return true;
}

// If a has two animations and b three on the same mesh handle, the result has five, with a's
// first, so First() is still a's. Animated models on different meshes give a. An a without a mesh
// or without animations gives b.
Animation_resource *Animation_cache::Combine(Animation_resource *const a, Animation_resource *const b) {
  const Animation_bundle &first = *a->bundle;
  const Animation_bundle &second = *b->bundle;
  if (first.mesh == nullptr) {
    ++b->referenceCount;
    return b;
  }
  if (first.First() != nullptr && second.mesh != nullptr && second.First() != nullptr) {
    if (first.mesh == second.mesh) {
      auto resource = new Animation_resource;
      resource->bundle = std::make_unique<Animation_bundle>();
      resource->bundle->mesh = first.mesh;
      // The new bundle needs its own reference of the mesh and of each animation, because
      // Release_Bundle gives one back for each.
      ++first.mesh->referenceCount;
      for (const Animation_bundle *source : {&first, &second}) {
        for (Animation *animation : source->animations) {
          ++animation->referenceCount;
          resource->bundle->animations.push_back(animation);
        }
      }
      combined.insert(resource);
      return resource;
    }
  } else if (first.First() == nullptr) {
    ++b->referenceCount;
    return b;
  }
  ++a->referenceCount;
  return a;
}

// One wrapper serves each handle: a repeated call raises only the wrapper's count, since the
// wrapper already holds its mesh reference. The handle must not be null.
Animation_resource *Animation_cache::Wrap_Mesh(Mesh_handle *const handle) {
  if (const auto found = wrappers.find(handle); found != wrappers.end()) {
    ++found->second->referenceCount;
    return found->second;
  }
  auto resource = new Animation_resource;
  resource->bundle = std::make_unique<Animation_bundle>();
  resource->bundle->mesh = handle;
  ++handle->referenceCount;
  wrappers.emplace(handle, resource);
  return resource;
}

void Animation_cache::Release(Animation_resource *&resource) {
  Animation_resource *const held = resource;
  resource = nullptr;
  // The shutdown flag is tested first because after Release_All the pointer may name a freed
  // model, whose count must not be touched.
  if (shuttingDown || held == nullptr || --held->referenceCount > 0) {
    return;
  }
  Destroy(held);
}

void Animation_cache::Release_Bundle(Animation_bundle &bundle) {
  meshes.Release(bundle.mesh);
  for (Animation *animation : bundle.animations) {
    if (--animation->referenceCount == 0) {
      delete animation;
    }
  }
  bundle.animations.clear();
}

// Removes the model from every index before its contents go, so no lookup can return it half
// freed. The wrapper lookup needs the mesh handle and therefore comes before Release_Bundle.
void Animation_cache::Destroy(Animation_resource *const resource) {
  if (const auto entry = reverse.find(resource); entry != reverse.end()) {
    names.erase(entry->second);
    reverse.erase(entry);
  }
  combined.erase(resource);
  if (resource->bundle->mesh != nullptr) {
    // A named or combined model can be on the same mesh as a wrapper, so the entry goes only when
    // it is this very model.
    if (const auto wrapper = wrappers.find(resource->bundle->mesh);
        wrapper != wrappers.end() && wrapper->second == resource) {
      wrappers.erase(wrapper);
    }
  }
  Release_Bundle(*resource->bundle);
  delete resource;
}

void Animation_cache::Release_All() {
  // Set before the loops so that a Release arriving while models are being freed only clears its
  // pointer.
  shuttingDown = true;
  // Destroy erases the entry it was called for, which ends the loop and would invalidate a
  // stepping iterator, so each round starts again from begin().
  while (!wrappers.empty()) {
    Destroy(wrappers.begin()->second);
  }
  while (!combined.empty()) {
    Destroy(*combined.begin());
  }
  while (!names.empty()) {
    Destroy(names.begin()->second);
  }
}

uint32_t Animation_cache::Tag_Id(const std::string &tag) {
  // Only the letters are folded: "at_" and "AT_" share an id, other
  // characters are kept as they are.
  std::string key = tag.substr(0, 2);
  for (char &c : key) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  key += '_';
  // The insertion does nothing when the key exists, and the counter moves only for a new key, so
  // ids have no gaps.
  const auto [entry, added] = tags.emplace(key, nextTagId);
  if (added) {
    ++nextTagId;
  }
  return entry->second;
}

void Animation_cache::Register_Start_Up_Tags() {
  // Ids follow the order of calls, so this must run before any other Tag_Id for these tags to get
  // 0 to 9.
  for (const char *tag : START_UP_TAGS) {
    Tag_Id(tag);
  }
}

std::string Animation_cache::Name_Of(const Animation_resource *const resource) const {
  const auto entry = reverse.find(resource);
  return entry != reverse.end() ? entry->second : std::string();
}
