/*
 * Tests an object's placed model against the clock and fires the blueprint for the animation ends
 * it finds.
 */
#include "gameset/Animation_Loop_Trigger.h"

#include "gameset/Animation_Loop_Trigger_Blueprint.h"
#include "gameset/Trigger_Object_Parts.h"
#include "v/Structures/Animation_cache.h"

#include <vector>

namespace {

bool Has_Animation(const Emulated_renderable &model) {
  return model.resource != nullptr && model.resource->bundle != nullptr &&
         !model.resource->bundle->animations.empty();
}

}  // namespace

bool Animation_Loop_Trigger::Allows_Interruption(Server_Side_Object &, bool &flag) const {
  flag = blueprint.Is_Interruptible();
  return flag;
}

bool Animation_Loop_Trigger::Test_And_Fire(Server_Side_Object &object) {
  Emulated_renderable model;
  // An object without a readable model or without animations never fires.
  if (!Read_Placed_Model(object, model) || !Has_Animation(model)) {
    return false;
  }
  const uint32_t now = Now_Milliseconds();
  // An animation played once has no cycles to count, so only its end matters.
  if ((model.flags & Emulated_renderable::PLAY_ONCE) != 0) {
    if (!model.Animation_Done_By(now)) {
      return false;
    }
    blueprint.Fire(object);
    return true;
  }
  std::vector<uint32_t> cycleEnds;
  // Collects the ends since the previous tick, so a slow tick loses none: three ends in that span
  // fire three times.
  model.Cycle_Ends_Between(cycleEnds, Previous_Tick_Milliseconds(), now);
  for (size_t i = 0; i < cycleEnds.size(); ++i) {
    blueprint.Fire(object);
  }
  return !cycleEnds.empty();
}
