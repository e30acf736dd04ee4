/*
 * Fires a blueprint's actions for the attachment point switches that the model's animation made
 * between the previous tick and now. Test_And_Fire collects the crossings and, for each one in the
 * wanted direction, keeps its place on a stack shared by every trigger while the actions run;
 * Get_Current_Attachment_Point reads the top of that stack.
 */
#include "gameset/Attachment_Point_Trigger.h"

#include "clientserver/Server_Body.h"
#include "gameset/Attachment_Point_Trigger_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Trigger_Object_Parts.h"
#include "terrain/Landscape.h"

#include <vector>

namespace {

// Places of the switches whose actions are running, innermost last.
std::vector<Spatial> &Current_Places() {
  static std::vector<Spatial> places;
  return places;
}

// Keeps a place on the stack for the length of one firing.
class Place_Pushed {
 public:
  explicit Place_Pushed(const Vec3<float> &position) {
    Spatial place;
    place.position = position;
    Current_Places().push_back(place);
  }
  // Popping in the destructor keeps the stack balanced however the firing ends, so an outer firing
  // finds its own place on top again after a nested one.
  ~Place_Pushed() { Current_Places().pop_back(); }
  Place_Pushed(const Place_Pushed &) = delete;
  Place_Pushed &operator=(const Place_Pushed &) = delete;
};

}  // namespace

const Spatial *Attachment_Point_Trigger::Get_Current_Attachment_Point() {
  // The pointer leads into the vector, so it holds only until the next push or pop.
  return Current_Places().empty() ? nullptr : &Current_Places().back();
}

bool Attachment_Point_Trigger::Allows_Interruption(Server_Side_Object &object, bool &) const {
  uint8_t animation = 0;
  if (!Read_Animation_State(object, animation) || animation == Server_Body::STATE_IDLE) {
    return true;
  }
  const Game_Set *const gameSet = Game_Set::Get_Current();
  return gameSet != nullptr && gameSet->Can_Animation_Be_Interrupted(animation);
}

bool Attachment_Point_Trigger::Test_And_Fire(Server_Side_Object &object) {
  Emulated_renderable model;
  if (!Read_Placed_Model(object, model)) {
    return false;
  }
  std::vector<Animation_event> crossings;
  model.Keys_Crossed(crossings, Previous_Tick_Milliseconds(), Now_Milliseconds(),
                     blueprint.Get_Attachment_Point_Type(), Landscape::Current());
  // ON_TO_OFF looks for crossings with switchedOff 1, OFF_TO_ON for those with 0.
  const uint32_t wanted = blueprint.Is_On_To_Off() ? 1u : 0u;
  bool fired = false;
  for (const Animation_event &crossing : crossings) {
    if (crossing.switchedOff != wanted) {
      continue;
    }
    const Place_Pushed place(crossing.position);
    blueprint.Fire(object);
    fired = true;
  }
  return fired;
}
