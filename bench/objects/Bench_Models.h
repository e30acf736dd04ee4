/*
 * Lets a benchmark load a game set without animation or sound files. Requests for an animation get
 * the address of the one model held here, combining returns the first argument, and releasing does
 * nothing. The instance therefore has to outlive whatever keeps such a pointer.
 */
#pragma once

#include "gameset/Game_Set_Services.h"
#include "v/Structures/Animation.h"
#include "v/Structures/Animation_cache.h"

#include <cstdint>
#include <memory>
#include <string>

// Game-set services whose every animation is one model in memory: empty, or
// with one animation of the given length in milliseconds.
class Bench_Models : public Game_Set_Services {
 public:
  explicit Bench_Models(const uint32_t animationLength = 0) {
    model.bundle = std::make_unique<Animation_bundle>();
    if (animationLength > 0) {
      animation.length = animationLength;
      // The bundle stores the address of a member of this object, so an instance must not be
      // copied or moved once built with a length.
      model.bundle->animations.push_back(&animation);
    }
  }
  void Begin_Pass(int32_t, const char *, uint32_t) override {}
  void Report_Progress(int32_t, uint32_t, uint32_t) override {}
  void End_Progress() override {}
  Animation_resource *Load_Animation(const std::string &, const std::string &) override { return &model; }
  void Release_Animation(Animation_resource *) override {}
  Animation_resource *Combine_Animations(Animation_resource *first, Animation_resource *) override { return first; }
  Sound_Handle *Get_Sound_Handle(const std::string &) override { return nullptr; }
  void Release_Sound(Sound_Handle *) override {}
  uint32_t Attachment_Tag_Id(const std::string &) override { return 0; }

 private:
  Animation animation;
  Animation_resource model;
};
