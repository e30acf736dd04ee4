#pragma once

#include "core/Lcg_Random.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class Animation;
class Mesh_cache;
struct Mesh_handle;

// A model: a mesh and the animations played on it. Holds one reference of
// the mesh and one of each animation.
struct Animation_bundle {
  Mesh_handle *mesh = nullptr;
  std::vector<Animation *> animations;

  // An index among the animations from the bundles' shared generator; 0
  // when there are none.
  uint32_t Random_Index() const;
  // The first animation, or none.
  const Animation *First() const { return animations.empty() ? nullptr : animations[0]; }
};

struct Animation_resource {
  uint32_t referenceCount = 1;
  std::unique_ptr<Animation_bundle> bundle;
};

// Shares models by name: a ".Mesh3" gives a still model, an ".Anim3" its
// reference mesh with that one animation. Also combines two models on one
// mesh, wraps bare meshes, and numbers attachment tags.
class Animation_cache {
 public:
  // The tag keys the application registers at start-up, taking ids 0 to 9
  // in this order. Ids are numbered afresh in every process and compared
  // only with ids of the same cache: meshes keep their tags as text.
  static constexpr const char *START_UP_TAGS[] = {"MI_", "MF_", "TS_", "SP_", "AC_",
                                                  "CR_", "AT_", "DE_", "EE_", "PP_"};

  // Links itself into the mesh cache, which must outlive it. With high
  // quality off, animations keep about half their point and normal keys.
  Animation_cache(Mesh_cache &meshes, bool highQualityAnimations);
  // Prints the time spent loading; frees what is left.
  ~Animation_cache();
  Animation_cache(const Animation_cache &) = delete;
  Animation_cache &operator=(const Animation_cache &) = delete;

  // Models hung on models hung on models...: how many may be loading at
  // once. Real models hang a weapon on a hand, a flag on a pole; a longer
  // chain is a hostile file that would run the loader out of stack.
  static constexpr size_t MAX_NESTED_LOADS = 64;

  // A raised reference to the named model; none for another extension, a
  // missing or faulty file, or a name already being loaded further up (a
  // model hung on its own attachment point). Failures are not remembered.
  // A load nested deeper than MAX_NESTED_LOADS fails, and so does every
  // load above it (see Nesting_Refused), with Get_Error naming the file.
  Animation_resource *Load(const std::string &name, const std::string &textureFolder, uint32_t textureSizeClass);
  // Why the load under way met a chain of models nested too deep, naming the
  // file; empty while it has not. A mesh then fails instead of leaving its
  // point without a model.
  const std::string &Nesting_Error() const { return nestingError; }
  // A model with the animations of both when they share a mesh; else one of
  // them. Always a reference the caller then owns, beside a and b.
  Animation_resource *Combine(Animation_resource *a, Animation_resource *b);
  Animation_resource *Wrap_Mesh(Mesh_handle *handle);
  // Drops one reference and clears the pointer; after Release_All only clears.
  void Release(Animation_resource *&resource);
  // Frees every model whatever its count.
  void Release_All();

  // The small number of a tag's key: its first two characters, letters
  // upper-cased, and "_".
  uint32_t Tag_Id(const std::string &tag);
  void Register_Start_Up_Tags();

  Mesh_cache &Get_Mesh_Cache() { return meshes; }
  // Named models held.
  size_t Size() const { return names.size(); }
  // The name a model was loaded under, as the cache keys it; empty for a
  // combined or wrapped model, which has none.
  std::string Name_Of(const Animation_resource *resource) const;
  // The last failed load's reason.
  const std::string &Get_Error() const { return error; }
  static float Get_Load_Seconds() { return loadSeconds; }

 private:
  bool Load_Resource(Animation_resource &resource, const std::string &key, const std::string &textureFolder,
                     uint32_t textureSizeClass);
  void Destroy(Animation_resource *resource);
  void Release_Bundle(Animation_bundle &bundle);

  Mesh_cache &meshes;
  bool highQuality;
  std::map<std::string, Animation_resource *> names;
  std::map<const Animation_resource *, std::string> reverse;
  std::set<Animation_resource *> combined;
  std::map<const Mesh_handle *, Animation_resource *> wrappers;
  std::set<std::string> loading;
  std::map<std::string, uint32_t> tags;
  uint32_t nextTagId = 0;
  bool shuttingDown = false;
  std::string nestingError;
  std::string error;
  static float loadSeconds;
};
