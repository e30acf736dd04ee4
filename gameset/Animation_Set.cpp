/*
 * Keeps one animation per tag, loading and releasing each through the services of the current game
 * set. Add_Animation fills or combines entries, the lookups only read the map, and removal and
 * destruction give the references back. Without services nothing can load, and there is nobody to
 * release to.
 */
#include "gameset/Animation_Set.h"

#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Services.h"
#include "gameset/Name_Registry.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"

namespace {

Animation_resource *Load(const std::string &path, const std::string &textureFolder) {
  Game_Set_Services *const services = Game_Set::Get_Services();
  return services == nullptr ? nullptr : services->Load_Animation(path, textureFolder);
}

bool Has_Anim3_Extension(const std::string &path) {
  static constexpr std::string_view EXTENSION = ".Anim3";
  // The size test comes first because the subtraction would wrap on a shorter path. "Walk.anim3"
  // has 10 characters, so the last 6, from offset 4, are compared and match.
  return path.size() >= EXTENSION.size() &&
         Equal_Ignoring_Ascii_Case(std::string_view(path).substr(path.size() - EXTENSION.size()), EXTENSION);
}

}  // namespace

Animation_Set::~Animation_Set() {
  Game_Set_Services *const services = Game_Set::Get_Services();
  if (services == nullptr) {
    return;
  }
  for (const auto &entry : animations) {
    services->Release_Animation(entry.second);
  }
}

Animation_resource *Animation_Set::Find_Animation(const uint8_t tag) const {
  const auto found = animations.find(tag);
  return found == animations.end() ? nullptr : found->second;
}

Animation_resource *Animation_Set::Get_Animation_Or_Default(const uint8_t tag) const {
  Animation_resource *const animation = Find_Animation(tag);
  return animation != nullptr ? animation : Find_Animation(DEFAULT_TAG);
}

bool Animation_Set::Add_Animation(const uint8_t tag, const std::string &path, const std::string &textureFolder) {
  const auto found = animations.find(tag);
  if (found == animations.end()) {
    Animation_resource *const animation = Load(path, textureFolder);
    if (animation == nullptr) {
      return false;
    }
    // Stored only after a successful load, so a failed file leaves the tag empty and a later call
    // can try again.
    animations[tag] = animation;
    return true;
  }
  if (!Engine_options::Instance().enable_high_quality_animations_v2 || !Has_Anim3_Extension(path)) {
    return true;
  }
  Animation_resource *const animation = Load(path, textureFolder);
  if (animation == nullptr) {
    return false;
  }
  // Load returned an animation, so the services exist and need no null check here.
  found->second = Game_Set::Get_Services()->Combine_Animations(found->second, animation);
  return true;
}

void Animation_Set::Remove_Animation(const uint8_t tag) {
  const auto found = animations.find(tag);
  if (found == animations.end()) {
    return;
  }
  Game_Set_Services *const services = Game_Set::Get_Services();
  if (services != nullptr) {
    services->Release_Animation(found->second);
  }
  // Erased last, as the release above still reads the entry.
  animations.erase(found);
}
