#pragma once

#include "core/Referenced_Object.h"

#include <cstdint>
#include <map>
#include <string>

class Animation_resource;

// The animations of one look, by animation tag. The set holds one reference
// per entry and gives them all back to the engine when destroyed.
class Animation_Set : public Referenced_Object {
 public:
  static constexpr uint8_t DEFAULT_TAG = 0;

  Animation_Set() = default;
  ~Animation_Set() override;

  // Null when the tag has no animation.
  Animation_resource *Find_Animation(uint8_t tag) const;
  // The tag's animation, else the "Default" one, which may be missing too.
  Animation_resource *Get_Animation_Or_Default(uint8_t tag) const;
  // Loads the file for an empty tag. A filled tag keeps its first file,
  // unless high-quality animations are on and the file is an ".Anim3": then
  // the two play together. False when a file that had to load did not.
  bool Add_Animation(uint8_t tag, const std::string &path, const std::string &textureFolder);
  void Remove_Animation(uint8_t tag);
  int32_t Count() const { return static_cast<int32_t>(animations.size()); }

 private:
  std::map<uint8_t, Animation_resource *> animations;
};
